// The decor motion commands that change how a node draws itself: the transitions (Transform, Transit,
// UniversalTransit) and the draw effects Blur and MapTransform.

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/text/SjisString.h"
#include "10-action/decor/CBlurAction.h"
#include "10-action/decor/CMapTransformAction.h"
#include "10-action/transition/CTransformAction.h"
#include "10-action/transition/CTransitAction.h"
#include "10-action/transition/CUniversalTransitAction.h"
#include "14-compiler/ArgumentUnits.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {

// These numbers are passed on with the raised errors. Image and mask have separate ones, so an
// error tells which argument was refused.
constexpr int kTransitImageLine = 938;
constexpr int kUniversalImageLine = 998;
constexpr int kUniversalMaskLine = 1018;
constexpr int kBlurTypeLine = 1088;

// Maps the exact, case-sensitive word to the action's constant. No return follows the last call,
// so the function relies on RaiseSintaxError not coming back.
std::int32_t BlurType(const std::string& name) {
  if (name == "Box") {
    return CBlurAction::kBox;
  }
  if (name == "Stack") {
    return CBlurAction::kStack;
  }
  if (name == "Gaus") {
    return CBlurAction::kGaus;
  }
  RaiseSintaxError(kDecorFileId, kBlurTypeLine);
}

// The second picture or mask of a cross-fade: a name with a dot is a file under the script's resource folder, kept as
// its full path; any other name is a node path; a decor value names its node; any other kind is an internal error.
void ResolvePictureArgument(CScriptValue& value, const std::string& folder, int line) {
  // The value is rewritten in place, so callers must run this before they move it into an action.
  switch (value.GetKind()) {
    case kKindString:
      // Any dot makes the string a file name, even one at index 0. For example, "bg.png" is joined
      // to the folder, while "layer/bg" is left as it stands. A node path that contains a dot is
      // therefore taken as a file.
      if (FindChar('.', value.GetString()) >= 0) {
        value = MakeStringValue(CPath(CombinePath(folder, value.GetString())).GetFullPath());
      }
      return;
    // A decor value already names its node and goes to the action unchanged.
    case kKindDecor:
      return;
    default:
      RaiseInternalError(kDecorFileId, line);
  }
}

}  // namespace

// Parsing the arguments is the only check here, so a check-only pass differs just in appending
// nothing. The effect word goes to the action as written, without being compared with a list of
// names.
void CScriptCompiler::CommandTransform(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  // The range is read in percent and handed over as fractions. The defaults cover the whole
  // transition, from 0 to 100 percent.
  float begin = 0.0f;
  float end = 100.0f;
  std::string effect;
  ParseNamedArgs(
      call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
             CNamedArg::Percent("begin", begin), CNamedArg::Percent("end", end), CNamedArg::String("effect", effect)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(
        to, std::make_unique<CTransformAction>(effect, static_cast<std::uint32_t>(time), PercentToFraction(begin),
                                               PercentToFraction(end), step));
  }
}

// Works like CommandTransform, but takes a second picture with an offset in place of an effect
// word.
void CScriptCompiler::CommandTransit(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  float begin = 0.0f;
  float end = 100.0f;
  EasingCurve step = easing::Linear;
  // The default must be of string kind: an omitted image still passes through
  // ResolvePictureArgument, which raises an internal error for kinds other than string and decor.
  CScriptValue image = MakeStringValue(std::string());
  std::int32_t imageX = 0;
  std::int32_t imageY = 0;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Percent("begin", begin),
                        CNamedArg::Percent("end", end), CNamedArg::Easing("step", step), CNamedArg::Any("image", image),
                        CNamedArg::Int("image_x", imageX), CNamedArg::Int("image_y", imageY)});
  // Resolved ahead of the check-only test, so that an image of the wrong kind is also reported
  // when no statement is to be made.
  ResolvePictureArgument(image, GetBasePathFolder(), kTransitImageLine);
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(
        to, std::make_unique<CTransitAction>(static_cast<std::uint32_t>(time), std::move(image), imageX, imageY,
                                             PercentToFraction(begin), PercentToFraction(end), step));
  }
}

// Adds a mask, with its own offset and a fade value, to what CommandTransit reads. The mask
// follows the same rule as the image: a file if it has a dot, otherwise a node path or decor
// value.
void CScriptCompiler::CommandUniversalTransit(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  float begin = 0.0f;
  float end = 100.0f;
  CScriptValue image = MakeStringValue(std::string());
  std::int32_t imageX = 0;
  std::int32_t imageY = 0;
  // Like the image, the mask needs a string default to get through ResolvePictureArgument when the
  // script leaves it out.
  CScriptValue mask = MakeStringValue(std::string());
  std::int32_t maskX = 0;
  std::int32_t maskY = 0;
  std::int32_t fade = 1;
  ParseNamedArgs(call,
                 {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                  CNamedArg::Percent("begin", begin), CNamedArg::Percent("end", end), CNamedArg::Any("image", image),
                  CNamedArg::Int("image_x", imageX), CNamedArg::Int("image_y", imageY), CNamedArg::Any("mask", mask),
                  CNamedArg::Int("mask_x", maskX), CNamedArg::Int("mask_y", maskY), CNamedArg::Int("fade", fade)});
  // The image is resolved first, so if both values are of a wrong kind the error raised is the one
  // for the image.
  ResolvePictureArgument(image, GetBasePathFolder(), kUniversalImageLine);
  ResolvePictureArgument(mask, GetBasePathFolder(), kUniversalMaskLine);
  if (!IsCheckOnly()) {
    // Image and mask are moved into the action and must not be read after this statement.
    block.AppendTargetStatement(
        to, std::make_unique<CUniversalTransitAction>(static_cast<std::uint32_t>(time), std::move(image), imageX,
                                                      imageY, std::move(mask), maskX, maskY, PercentToFraction(begin),
                                                      PercentToFraction(end), step, fade));
  }
}

// Here begin and end are file paths, not the percent range that the transitions read under the
// same names. They are parsed as paths directly, so the dot rule of ResolvePictureArgument plays
// no part and a name is never taken as a node path.
void CScriptCompiler::CommandMapTransform(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  CPath begin;
  CPath end;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Path("begin", begin), CNamedArg::Path("end", end)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(
        to, std::make_unique<CMapTransformAction>(begin, end, static_cast<std::uint32_t>(time), step));
  }
}

// Reads a start and an end size for width and height separately, so the blur can change
// differently along each axis. All four default to 0, so a script has to give at least one of them
// to ask for any blur.
void CScriptCompiler::CommandBlur(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  std::int32_t wBegin = 0;
  std::int32_t hBegin = 0;
  std::int32_t wEnd = 0;
  std::int32_t hEnd = 0;
  // The default goes through BlurType like a written word, so it must remain one of the words
  // listed there.
  std::string type = "Box";
  bool overflow = false;
  ParseNamedArgs(
      call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
             CNamedArg::Int("w_begin", wBegin), CNamedArg::Int("h_begin", hBegin), CNamedArg::Int("w_end", wEnd),
             CNamedArg::Int("h_end", hEnd), CNamedArg::String("type", type), CNamedArg::Bool("overflow", overflow)});
  // Translated before the check-only test, so that an unknown type word stops a check-only pass
  // too.
  const std::int32_t blurType = BlurType(type);
  if (!IsCheckOnly()) {
    // Blur has no begin and end arguments. Just before the easing, where the transitions pass
    // their begin and end fractions, it passes the constants 0.0 and 1.0.
    block.AppendTargetStatement(to, std::make_unique<CBlurAction>(static_cast<std::uint32_t>(time), blurType, overflow,
                                                                  wBegin, hBegin, wEnd, hEnd, 0.0, 1.0, step));
  }
}
