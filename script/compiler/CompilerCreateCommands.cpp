// The Create commands of picture, colour, shape and animation nodes: each builds a prototype node from its
// arguments and hands it to ApplyCommonNodeArgs, which appends the create statement and the placing statements.
// The keyword checks before the check-only test also run on the constant arguments of a deferred command.

#include <memory>

#include "base/errors/ErrorReport.h"
#include "base/path/CPath.h"
#include "scene/node/CAdaptiveImageNode.h"
#include "scene/node/CAnimationExNode.h"
#include "scene/node/CAnimationNode.h"
#include "scene/node/CBufferNode.h"
#include "scene/node/CColorNode.h"
#include "scene/node/CCopyNode.h"
#include "scene/node/CImageNode.h"
#include "scene/node/CLineNode.h"
#include "scene/node/CMaskNode.h"
#include "scene/node/CMovieNode.h"
#include "scene/node/CNode.h"
#include "scene/node/CSnapshotNode.h"
#include "script/compiler/CScriptCompiler.h"
#include "script/compiler/CompilerErrors.h"
#include "script/compiler/CreateNodeArgs.h"
#include "script/compiler/CreateOptionWords.h"

namespace {

// The Line constants are passed to RaiseSintaxError or LookupCreateWord to identify which check
// failed; they do not affect the nodes.
constexpr int kImagePathLine = 771;
constexpr int kBufferModeLine = 1616;
constexpr int kBufferSizeLine = 1621;
// Scripts cannot change this background: CommandCreateBuffer has no argument for it.
constexpr std::uint32_t kBufferBackground = 0xFF000000u;
constexpr int kLineShapeLine = 1699;
constexpr int kLineConnectLine = 1709;
constexpr int kLineQualityLine = 1718;
constexpr int kAnimationSyncLine = 1810;
constexpr int kAnimationIntervalLine = 2748;
// Scripts below this level get the picture form of CommandCreateAnimation, those at or above it
// the animation form.
constexpr std::int32_t kAnimationNodeLevel = 500;

}  // namespace

// The simplest case of the pattern used by the commands below: defaults sit in locals,
// ParseNamedArgs overwrites those the call names, a check-only pass stops there, and otherwise a
// prototype goes to ApplyCommonNodeArgs.
void CScriptCompiler::CommandCreateNode(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  // The empty list means that this command adds no arguments of its own to the common ones.
  ParseNamedArgs(call, common.With({}));
  if (IsCheckOnly()) {
    return;
  }
  // Of the common arguments only z goes into the constructor; the whole set is passed along for
  // the placing statements.
  ApplyCommonNodeArgs(*this, block, std::make_unique<CNode>(0, 0, common.z), common);
}

void CScriptCompiler::CommandCreateImage(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath image;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  bool flipH = false;
  bool flipV = false;
  std::uint32_t dynamicColor = 0;
  std::int32_t dynamicBlend = 1;
  std::uint32_t staticColor = 0;
  std::int32_t staticBlend = 1;
  // The source rectangle stays a set of script values, so numbers and percentages both reach the
  // node unconverted. The defaults start at 0 percent and span 100 percent each way.
  CScriptValue sourceX = MakePercentValue(0.0);
  CScriptValue sourceY = MakePercentValue(0.0);
  CScriptValue sourceW = MakePercentValue(100.0);
  CScriptValue sourceH = MakePercentValue(100.0);
  bool adaptiveH = false;
  bool adaptiveV = false;
  bool cover = true;
  ParseNamedArgs(call, common.With({CNamedArg::Path("image", image), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling), CNamedArg::Bool("flip_h", flipH),
                                    CNamedArg::Bool("flip_v", flipV), CNamedArg::Color("dynamic_color", dynamicColor),
                                    CNamedArg::Blend("dynamic_blend", dynamicBlend),
                                    CNamedArg::Color("static_color", staticColor),
                                    CNamedArg::Blend("static_blend", staticBlend), CNamedArg::Any("source_x", sourceX),
                                    CNamedArg::Any("source_y", sourceY), CNamedArg::Any("source_w", sourceW),
                                    CNamedArg::Any("source_h", sourceH), CNamedArg::Bool("adaptive_h", adaptiveH),
                                    CNamedArg::Bool("adaptive_v", adaptiveV), CNamedArg::Bool("cover", cover)}));
  if (IsCheckOnly()) {
    return;
  }
  // This test follows the check-only return, so a deferred command with no constant image path
  // passes the check and is tested when it is really compiled.
  if (image.GetText().empty()) {
    RaiseSintaxError(kCreateFileId, kImagePathLine);
  }
  std::unique_ptr<CImageNode> node;
  // One adaptive direction is enough to need the adaptive node, which receives both flags. It is
  // held as a CImageNode, so the setters below serve both kinds.
  if (adaptiveH || adaptiveV) {
    node = std::make_unique<CAdaptiveImageNode>(0, 0, common.z, blend, sampling, adaptiveH, adaptiveV);
  } else {
    node = std::make_unique<CImageNode>(0, 0, common.z, blend, sampling);
  }
  node->SetFilePath(image);
  node->SetFlipH(flipH);
  node->SetFlipV(flipV);
  // The dynamic colour goes through SetColor and has its own blend setter, while the static colour
  // and its blend are set in one call.
  node->SetColor(dynamicColor);
  node->SetDynamicBlend(dynamicBlend);
  node->SetStaticTint(staticColor, staticBlend);
  node->SetSourceRectValues(sourceX, sourceY, sourceW, sourceH);
  node->SetCover(cover);
  // Ownership moves here, so every setter on the node has to come before this call.
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

void CScriptCompiler::CommandCreateColor(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t w = 0;
  std::int32_t h = 0;
  // The default comes from the node class, so a script that gives no colour follows any change
  // made there.
  std::uint32_t color = CColorNode::kDefaultColor;
  std::int32_t blend = 1;
  ParseNamedArgs(call, common.With({CNamedArg::Int("w", w), CNamedArg::Int("h", h), CNamedArg::Color("color", color),
                                    CNamedArg::Blend("blend", blend)}));
  if (IsCheckOnly()) {
    return;
  }
  // Width and height pass through as given, zero defaults included; unlike CommandCreateBuffer, no
  // size is refused here.
  ApplyCommonNodeArgs(*this, block, std::make_unique<CColorNode>(0, 0, common.z, w, h, color, blend), common);
}

// Sets up only the look of a line: shape, connection, quality, colour and blend. It takes no
// points.
void CScriptCompiler::CommandCreateLine(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::string shape = "Linear";
  std::string connect = "Normal";
  std::string quality = "Fine";
  std::uint32_t color = 0xFF000000u;
  std::int32_t blend = 1;
  ParseNamedArgs(call, common.With({CNamedArg::String("shape", shape), CNamedArg::String("connect", connect),
                                    CNamedArg::String("quality", quality), CNamedArg::Color("color", color),
                                    CNamedArg::Blend("blend", blend)}));
  // The words are looked up before the check-only test, so a constant word is checked even when
  // the rest of the command is deferred. The default "Linear" becomes code 2.
  const std::int32_t shapeCode = LookupCreateWord(
      shape, {{"Point", 1}, {"Linear", 2}, {"Hermite", 3}, {"Bezier", 4}, {"BSpline", 5}}, kLineShapeLine);
  const std::int32_t connectCode = LookupCreateWord(connect, {{"Normal", 1}, {"Loop", 2}, {"Break", 3}}, kLineConnectLine);
  // Quality is a word in the script but a flag in the node: "Rough" gives false and "Fine" gives
  // true.
  const bool fine = LookupCreateWord(quality, {{"Rough", 0}, {"Fine", 1}}, kLineQualityLine) != 0;
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<CLineNode>(0, 0, common.z, shapeCode, connectCode, color, fine, blend), common);
}

// One command name serves two argument sets, chosen by the script level. Blend and sampling belong
// to both and are therefore declared before the split.
void CScriptCompiler::CommandCreateAnimation(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  // Level 499 still takes the picture form; level 500 takes the animation form.
  if (GetLevel() < kAnimationNodeLevel) {
    // Older scripts cut a still picture out of a larger one.
    CPath image;
    std::int32_t source[4] = {0, 0, 0, 0};
    ParseNamedArgs(call, common.With({CNamedArg::Path("image", image), CNamedArg::Blend("blend", blend),
                                      CNamedArg::Sampling("sampling", sampling),
                                      CNamedArg::Int("source_x", source[0]), CNamedArg::Int("source_y", source[1]),
                                      CNamedArg::Int("source_w", source[2]), CNamedArg::Int("source_h", source[3])}));
    if (IsCheckOnly()) {
      return;
    }
    auto node = std::make_unique<CImageNode>(0, 0, common.z, blend, sampling);
    node->SetFilePath(image);
    // The node takes script values, so the integers are wrapped. Percentages are not possible in
    // this form, unlike in CommandCreateImage.
    node->SetSourceRectValues(MakeIntValue(source[0]), MakeIntValue(source[1]), MakeIntValue(source[2]),
                              MakeIntValue(source[3]));
    ApplyCommonNodeArgs(*this, block, std::move(node), common);
    // Without this return the call would be parsed again with the newer argument names and a
    // second node created.
    return;
  }
  CPath script;
  bool cache = true;
  std::string sync = "Normal";
  ParseNamedArgs(call, common.With({CNamedArg::Path("script", script), CNamedArg::Bool("cache", cache),
                                    CNamedArg::String("sync", sync), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling)}));
  // The script word becomes a CAnimationNode sync constant. As with the line words, this comes
  // before the check-only test.
  const std::int32_t syncMode = LookupCreateWord(sync, {{"Normal", CAnimationNode::kSyncNormal},
                                              {"Smooth", CAnimationNode::kSyncSmooth}},
                                       kAnimationSyncLine);
  if (IsCheckOnly()) {
    return;
  }
  auto node = std::make_unique<CAnimationNode>(0, 0, common.z, script, blend, sampling);
  node->SetKeepInCache(cache);
  node->SetSyncMode(syncMode);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Takes its frame interval and looping from the script, and gives the node everything through the
// constructor, so no setters follow.
void CScriptCompiler::CommandCreateAnimationEx(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath script;
  bool cache = true;
  // The interval is read as a value of any kind because both integers and floats are allowed; the
  // switch below sorts them out.
  CScriptValue interval = MakeIntValue(33);
  bool loop = false;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  ParseNamedArgs(call, common.With({CNamedArg::Path("script", script), CNamedArg::Bool("cache", cache),
                                    CNamedArg::Any("interval", interval), CNamedArg::Bool("loop", loop),
                                    CNamedArg::Blend("blend", blend), CNamedArg::Sampling("sampling", sampling)}));
  double ms = 0.0;
  // An integer 33 becomes 33.0 and a float 16.5 stays 16.5. Any other kind is reported, even in a
  // check-only pass.
  switch (interval.GetKind()) {
    case kKindInt:
      ms = interval.GetInt();
      break;
    case kKindFloat:
      ms = interval.GetFloat();
      break;
    default:
      RaiseSintaxError(kCreateFileId, kAnimationIntervalLine);
  }
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<CAnimationExNode>(0, 0, common.z, script, ms, cache, loop, blend, sampling),
                      common);
}

// Builds the same node type as the newer form of CommandCreateAnimation, but has no sync argument
// and does not look at the script level.
void CScriptCompiler::CommandCreateAnimationEx2(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath script;
  bool cache = true;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  ParseNamedArgs(call, common.With({CNamedArg::Path("script", script), CNamedArg::Bool("cache", cache),
                                    CNamedArg::Blend("blend", blend), CNamedArg::Sampling("sampling", sampling)}));
  if (IsCheckOnly()) {
    return;
  }
  // SetSyncMode is not called, so the node keeps the mode it was constructed with.
  auto node = std::make_unique<CAnimationNode>(0, 0, common.z, script, blend, sampling);
  node->SetKeepInCache(cache);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Width and height start at 0, which the size test refuses, so a script has to give both.
void CScriptCompiler::CommandCreateBuffer(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  std::string mode = "Layer";
  ParseNamedArgs(call, common.With({CNamedArg::Int("w", w), CNamedArg::Int("h", h), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling), CNamedArg::String("mode", mode)}));
  // An unknown mode word is caught even in a check-only pass, whereas the size is tested only when
  // the node is really built.
  const std::int32_t modeCode =
      LookupCreateWord(mode, {{"Layer", CBufferNode::kModeLayer}, {"Normal", CBufferNode::kModeNormal}},
                       kBufferModeLine);
  if (IsCheckOnly()) {
    return;
  }
  // A layer needs pixels: a size below 1 could never be made.
  if (w <= 0 || h <= 0) {
    RaiseSintaxError(kCreateFileId, kBufferSizeLine);
  }
  auto node = std::make_unique<CBufferNode>(0, 0, common.z, w, h, sampling, kBufferBackground, blend);
  node->SetMode(modeCode);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// By default a movie plays with its sound and does not repeat. The path is handed to the node
// without being tested here.
void CScriptCompiler::CommandCreateMovie(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath movie;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  bool audio = true;
  bool repeat = false;
  ParseNamedArgs(call, common.With({CNamedArg::Path("movie", movie), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling), CNamedArg::Bool("audio", audio),
                                    CNamedArg::Bool("repeat", repeat)}));
  if (IsCheckOnly()) {
    return;
  }
  auto node = std::make_unique<CMovieNode>(0, 0, common.z, blend, sampling);
  node->SetMoviePath(movie);
  node->SetRepeat(repeat);
  node->SetAudio(audio);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Needs no path or size from the script; blend and sampling are its only own arguments.
void CScriptCompiler::CommandCreateSnapshot(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  ParseNamedArgs(call, common.With({CNamedArg::Blend("blend", blend), CNamedArg::Sampling("sampling", sampling)}));
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block, std::make_unique<CSnapshotNode>(0, 0, common.z, blend, sampling), common);
}

// The target stays a plain string inside the node. It is not looked up here, so a name that
// matches nothing raises no error in this command.
void CScriptCompiler::CommandCreateCopy(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::string target;
  ParseNamedArgs(call, common.With({CNamedArg::String("target", target)}));
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block, std::make_unique<CCopyNode>(0, 0, common.z, target), common);
}

// The mask path goes to the constructor together with blend and sampling, so the prototype is
// complete without setters.
void CScriptCompiler::CommandCreateMask(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath mask;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  ParseNamedArgs(call, common.With({CNamedArg::Path("mask", mask), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling)}));
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block, std::make_unique<CMaskNode>(0, 0, common.z, mask, blend, sampling), common);
}
