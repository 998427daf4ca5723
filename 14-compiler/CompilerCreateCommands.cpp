// The Create commands of picture, colour, shape, number and animation nodes: each builds a prototype node from its
// arguments and hands it to ApplyCommonNodeArgs, which appends the create statement and the placing statements.
// The keyword checks before the check-only test also run on the constant arguments of a deferred command.

#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "09-scene/node/CAdaptiveImageNode.h"
#include "09-scene/node/CAnimationExNode.h"
#include "09-scene/node/CAnimationNode.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CCopyNode.h"
#include "09-scene/node/CEffectNode.h"
#include "09-scene/node/CFrameNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CLineNode.h"
#include "09-scene/node/CMaskNode.h"
#include "09-scene/node/CMovieNode.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/CNumberNode.h"
#include "09-scene/node/CObjectNode.h"
#include "09-scene/node/COutlineNode.h"
#include "09-scene/node/CSnapshotNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/node/WindowShapeStyle.h"
#include "09-scene/node/effect/EffectKinds.h"
#include "13-stage/CSubStage.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CreateNodeArgs.h"
#include "14-compiler/CreateOptionWords.h"

namespace {

// These line constants go to RaiseSintaxError, directly or through a helper, and are what tells
// one refused argument from another. They are fixed values and do not follow the position of the
// code below.
constexpr int kImagePathLine = 771;
constexpr int kBufferModeLine = 1616;
constexpr int kBufferSizeLine = 1621;
// Handed to each buffer node by CommandCreateBuffer, which offers no argument for it.
constexpr std::uint32_t kBufferBackground = 0xFF000000u;
constexpr int kLineShapeLine = 1699;
constexpr int kLineConnectLine = 1709;
constexpr int kLineQualityLine = 1718;
constexpr int kAnimationSyncLine = 1810;
constexpr int kAnimationIntervalLine = 2748;
// The first level at which CommandCreateAnimation builds an animation node: 499 still takes the
// still picture branch, 500 does not.
constexpr std::int32_t kAnimationNodeLevel = 500;
// The nested stage's size.
constexpr std::int32_t kSubStageWidth = 800;
constexpr std::int32_t kSubStageHeight = 600;
constexpr int kFrameShapeLine = 1513;
constexpr int kOutlineShapeLine = 1555;
constexpr int kOutlineWidthLine = 1559;
constexpr int kOutlineHeightLine = 1560;
constexpr int kWindowWidthLine = 1583;
constexpr int kWindowHeightLine = 1584;
constexpr int kCompilerCreateCommandsNumberAlignLine = 2676;
// Older scripts keep a number's field at its digit count unless they ask for expand.
constexpr std::int32_t kNumberExpandLevel = 400;

// A size argument that must be an int (its default, a percent, never is).
std::int32_t RequireIntSize(const CScriptValue& value, int line) {
  // The kind is compared, not the value, so a float such as 640.0 is refused as well as a percent.
  // Reading the int afterwards relies on RaiseSintaxError not returning.
  if (value.GetKind() != kKindInt) {
    RaiseSintaxError(kCreateFileId, line);
  }
  return value.GetInt();
}

// A window shape style word; another word is refused at the line.
std::int32_t RequireShapeStyle(const std::string& word, int line) {
  // Zero is the answer for an unknown word, so no real style may have the code 0. The caller gives
  // the line, which lets the outline and frame commands share this check and still report
  // different places.
  const std::int32_t shape = ParseWindowShapeStyle(word);
  if (shape == 0) {
    RaiseSintaxError(kCreateFileId, line);
  }
  return shape;
}
constexpr int kEffectKindLine = 1840;
constexpr int kEffectWidthLine = 1845;
constexpr int kEffectHeightLine = 1846;

}  // namespace

// The shortest form of the pattern the other commands follow: bind the arguments to locals, parse,
// leave if only checking, then build the node and pass it on. The empty list given to With means
// that only the shared arguments are accepted.
void CScriptCompiler::CommandCreateNode(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  ParseNamedArgs(call, common.With({}));
  // A check-only compile has parsed the arguments by now, which is all it needs; leaving here
  // keeps the block without a new statement.
  if (IsCheckOnly()) {
    return;
  }
  // Only z is taken from the arguments when the node is constructed, so this has to come after
  // ParseNamedArgs. The other shared arguments travel in common.
  ApplyCommonNodeArgs(*this, block, std::make_unique<CNode>(0, 0, common.z), common);
}

// One argument list serves two node classes. The class is chosen only after parsing, because the
// adaptive flags that decide it are arguments themselves.
void CScriptCompiler::CommandCreateImage(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CImageNodeArgs picture;
  // These three flags are not fields of CImageNodeArgs, so ApplyTo cannot carry them: the adaptive
  // pair goes to a constructor and cover to SetCover.
  bool adaptiveH = false;
  bool adaptiveV = false;
  bool cover = true;
  // The source rectangle is bound with Any, which leaves the kind of its four values open, where
  // the old form in CommandCreateAnimation binds them as ints.
  ParseNamedArgs(
      call,
      common.With({CNamedArg::Path("image", picture.image), CNamedArg::Blend("blend", picture.blend),
                   CNamedArg::Sampling("sampling", picture.sampling), CNamedArg::Bool("flip_h", picture.flipH),
                   CNamedArg::Bool("flip_v", picture.flipV), CNamedArg::Color("dynamic_color", picture.dynamicColor),
                   CNamedArg::Blend("dynamic_blend", picture.dynamicBlend),
                   CNamedArg::Color("static_color", picture.staticColor),
                   CNamedArg::Blend("static_blend", picture.staticBlend), CNamedArg::Any("source_x", picture.sourceX),
                   CNamedArg::Any("source_y", picture.sourceY), CNamedArg::Any("source_w", picture.sourceW),
                   CNamedArg::Any("source_h", picture.sourceH), CNamedArg::Bool("adaptive_h", adaptiveH),
                   CNamedArg::Bool("adaptive_v", adaptiveV), CNamedArg::Bool("cover", cover)}));
  if (IsCheckOnly()) {
    return;
  }
  // This test must stay below the check-only return. In a deferred command the path may not be
  // constant, and picture.image would still be empty although the run-time compile will supply it.
  if (picture.image.GetText().empty()) {
    RaiseSintaxError(kCreateFileId, kImagePathLine);
  }
  // Held through the base class so that the steps after the choice are written once for both kinds
  // of node.
  std::unique_ptr<CImageNode> node;
  // One flag is enough for the adaptive class: adaptive_h alone gives a CAdaptiveImageNode with
  // true and false, while two false flags give a plain CImageNode.
  if (adaptiveH || adaptiveV) {
    node = std::make_unique<CAdaptiveImageNode>(0, 0, common.z, picture.blend, picture.sampling, adaptiveH, adaptiveV);
  } else {
    node = std::make_unique<CImageNode>(0, 0, common.z, picture.blend, picture.sampling);
  }
  // Blend and sampling already went through the constructor; the remaining picture arguments are
  // set here. The setters must run before the node is moved away below.
  picture.ApplyTo(*node);
  node->SetCover(cover);
  // Ownership passes to ApplyCommonNodeArgs, and node is null afterwards.
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// A call that leaves out w and h hands 0 for both to CColorNode, and one without a colour uses the
// node class's own default, so that value is kept in one place.
void CScriptCompiler::CommandCreateColor(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::uint32_t color = CColorNode::kDefaultColor;
  std::int32_t blend = 1;
  ParseNamedArgs(call, common.With({CNamedArg::Int("w", w), CNamedArg::Int("h", h), CNamedArg::Color("color", color),
                                    CNamedArg::Blend("blend", blend)}));
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block, std::make_unique<CColorNode>(0, 0, common.z, w, h, color, blend), common);
}

// Turns three words into codes before it builds the node. The initial words go through the same
// lookups as written ones, so each default has to stay in its table.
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
  // The codes are what CLineNode receives, so they may not be renumbered here alone: the default
  // "Linear" arrives there as 2 and "BSpline" as 5. A deferred command whose shape is not constant
  // looks up the default and passes.
  const std::int32_t shapeCode = LookupCreateWord(
      shape, {{"Point", 1}, {"Linear", 2}, {"Hermite", 3}, {"Bezier", 4}, {"BSpline", 5}}, kLineShapeLine);
  const std::int32_t connectCode =
      LookupCreateWord(connect, {{"Normal", 1}, {"Loop", 2}, {"Break", 3}}, kLineConnectLine);
  // Here 0 is a proper result, the code of "Rough", and not a sign of failure as it is in
  // RequireShapeStyle. Comparing with 0 turns the code into the flag the node wants.
  const bool fine = LookupCreateWord(quality, {{"Rough", 0}, {"Fine", 1}}, kLineQualityLine) != 0;
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<CLineNode>(0, 0, common.z, shapeCode, connectCode, color, fine, blend), common);
}

// One command name covers two argument sets. The script's level picks the set before anything is
// parsed, so "script" is not bound for an older script and "image" is not bound for a newer one;
// blend and sampling are shared by both.
void CScriptCompiler::CommandCreateAnimation(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  if (GetLevel() < kAnimationNodeLevel) {
    // Older scripts cut a still picture out of a larger one.
    CPath image;
    // In the order x, y, w, h, which is also the order SetSourceRectValues receives them in.
    std::int32_t source[4] = {0, 0, 0, 0};
    ParseNamedArgs(call, common.With({CNamedArg::Path("image", image), CNamedArg::Blend("blend", blend),
                                      CNamedArg::Sampling("sampling", sampling), CNamedArg::Int("source_x", source[0]),
                                      CNamedArg::Int("source_y", source[1]), CNamedArg::Int("source_w", source[2]),
                                      CNamedArg::Int("source_h", source[3])}));
    if (IsCheckOnly()) {
      return;
    }
    auto node = std::make_unique<CImageNode>(0, 0, common.z, blend, sampling);
    node->SetFilePath(image);
    // The node takes its rectangle as script values, so the parsed ints are wrapped again.
    node->SetSourceRectValues(MakeIntValue(source[0]), MakeIntValue(source[1]), MakeIntValue(source[2]),
                              MakeIntValue(source[3]));
    ApplyCommonNodeArgs(*this, block, std::move(node), common);
    return;
  }
  CPath script;
  bool cache = true;
  std::string sync = "Normal";
  ParseNamedArgs(call, common.With({CNamedArg::Path("script", script), CNamedArg::Bool("cache", cache),
                                    CNamedArg::String("sync", sync), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling)}));
  // Runs ahead of the check-only return, so a wrong constant word is reported when the deferred
  // command is first compiled and not only when it runs.
  const std::int32_t syncMode = LookupCreateWord(
      sync, {{"Normal", CAnimationNode::kSyncNormal}, {"Smooth", CAnimationNode::kSyncSmooth}}, kAnimationSyncLine);
  if (IsCheckOnly()) {
    return;
  }
  // The constructor has no place for the cache flag and the sync mode; both are set on the
  // prototype before it is handed over.
  auto node = std::make_unique<CAnimationNode>(0, 0, common.z, script, blend, sampling);
  node->SetKeepInCache(cache);
  node->SetSyncMode(syncMode);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Differs from CommandCreateAnimation in taking an interval and a loop flag, in having no sync
// word and in not looking at the script's level.
void CScriptCompiler::CommandCreateAnimationEx(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath script;
  bool cache = true;
  // Bound with Any so that a script may write an int or a float. The default is an int and
  // therefore passes the kind test below when the argument is absent or not yet known.
  CScriptValue interval = MakeIntValue(33);
  bool loop = false;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  ParseNamedArgs(call, common.With({CNamedArg::Path("script", script), CNamedArg::Bool("cache", cache),
                                    CNamedArg::Any("interval", interval), CNamedArg::Bool("loop", loop),
                                    CNamedArg::Blend("blend", blend), CNamedArg::Sampling("sampling", sampling)}));
  double ms = 0.0;
  // Both number kinds end as a double: 33 becomes 33.0 and 16.5 stays as it is. Another kind, such
  // as a string or a percent, is refused even in a check-only compile.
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
  // Everything goes through the constructor here, cache included, where the other two animation
  // commands use SetKeepInCache.
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<CAnimationExNode>(0, 0, common.z, script, ms, cache, loop, blend, sampling),
                      common);
}

// Builds the same node class as CommandCreateAnimation does from level 500 on, but at every level
// and without a sync argument, so the sync mode is left as the CAnimationNode constructor sets it.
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
  auto node = std::make_unique<CAnimationNode>(0, 0, common.z, script, blend, sampling);
  node->SetKeepInCache(cache);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// Its two checks stand on different sides of the check-only return: the mode word has a valid
// default and can be tested early, while the size starts at 0 and cannot.
void CScriptCompiler::CommandCreateBuffer(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  std::string mode = "Layer";
  ParseNamedArgs(call, common.With({CNamedArg::Int("w", w), CNamedArg::Int("h", h), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling), CNamedArg::String("mode", mode)}));
  const std::int32_t modeCode = LookupCreateWord(
      mode, {{"Layer", CBufferNode::kModeLayer}, {"Normal", CBufferNode::kModeNormal}}, kBufferModeLine);
  // Moving the size test above this return would refuse good scripts: a deferred command whose w
  // is an expression still has w at 0 here. In a full compile the same zeros make both sizes
  // mandatory, so w = 640 without h is refused.
  if (IsCheckOnly()) {
    return;
  }
  // A layer needs pixels: a size below 1 could never be made.
  if (w <= 0 || h <= 0) {
    RaiseSintaxError(kCreateFileId, kBufferSizeLine);
  }
  auto node = std::make_unique<CBufferNode>(0, 0, common.z, w, h, sampling, kBufferBackground, blend);
  // The mode is not a constructor argument, so it has to be set before the node is moved into
  // ApplyCommonNodeArgs.
  node->SetMode(modeCode);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}

// The constructor takes only the drawing arguments; the path and the two playback flags follow
// through setters. A call that names neither flag gets sound and plays without repeating.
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

// Takes neither a size nor a source, so the node is built from z, blend and sampling alone.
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

// The target stays a plain string and is not looked up here; a name that matches no node is
// therefore not noticed by this command.
void CScriptCompiler::CommandCreateCopy(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::string target;
  ParseNamedArgs(call, common.With({CNamedArg::String("target", target)}));
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block, std::make_unique<CCopyNode>(0, 0, common.z, target), common);
}

// The mask path goes to the constructor, unlike the picture path of an image node, which is
// applied after construction.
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

// Gathers the look, the field size and the digit layout of a number. The alignment word alone is
// checked here; the other values go to CNumberNode as parsed.
void CScriptCompiler::CommandCreateNumber(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath image;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  // A string stands for the automatic size, so w and h have to be bound with Any. CNumberNode
  // receives the values unread and has to tell the word from a number.
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  std::int32_t value = 0;
  std::int32_t digit = 1;
  // Only the default depends on the level: false at 399, true at 400. It must be set before
  // ParseNamedArgs, so that an expand written in the script replaces it.
  bool expand = GetLevel() >= kNumberExpandLevel;
  bool fill = false;
  std::int32_t offset = 0;
  std::string align = "Right";
  ParseNamedArgs(call,
                 common.With({CNamedArg::Path("image", image), CNamedArg::Blend("blend", blend),
                              CNamedArg::Sampling("sampling", sampling), CNamedArg::Any("w", w), CNamedArg::Any("h", h),
                              CNamedArg::Int("value", value), CNamedArg::Int("digit", digit),
                              CNamedArg::Bool("expand", expand), CNamedArg::Bool("fill", fill),
                              CNamedArg::Int("offset", offset), CNamedArg::String("align", align)}));
  const std::int32_t alignment = LookupCreateWord(
      align,
      {{"Left", CNumberNode::kAlignLeft}, {"Center", CNumberNode::kAlignCenter}, {"Right", CNumberNode::kAlignRight}},
      kCompilerCreateCommandsNumberAlignLine);
  if (IsCheckOnly()) {
    return;
  }
  // Alignment comes before offset here, the reverse of the argument list above. Both are 32-bit
  // ints, so swapping them would compile without complaint.
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<CNumberNode>(0, 0, common.z, blend, sampling, image, w, h, value, digit, expand,
                                                    fill, alignment, offset),
                      common);
}

// The percent defaults are there to be refused: RequireIntSize accepts only ints, so leaving out w
// or h is an error in a full compile.
void CScriptCompiler::CommandCreateWindow(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CScriptValue w = MakePercentValue(100.0);
  CScriptValue h = MakePercentValue(100.0);
  ParseNamedArgs(call, common.With({CNamedArg::Any("w", w), CNamedArg::Any("h", h)}));
  // The size tests have to wait until after this return. In a deferred command a size that is not
  // constant still holds the percent default, and testing it would refuse a call that is valid at
  // run time.
  if (IsCheckOnly()) {
    return;
  }
  // The width is tested first, so a call with both sizes missing reports the width's line, 1583.
  const std::int32_t width = RequireIntSize(w, kWindowWidthLine);
  const std::int32_t height = RequireIntSize(h, kWindowHeightLine);
  ApplyCommonNodeArgs(*this, block, std::make_unique<CWindowNode>(0, 0, common.z, width, height), common);
}

// Tests its words before the check-only return and its sizes after it. The words have usable
// defaults in COutlineArgs, whereas the default sizes are meant to fail.
void CScriptCompiler::CommandCreateOutline(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CScriptValue w = MakePercentValue(100.0);
  CScriptValue h = MakePercentValue(100.0);
  // CommandCreateFrame uses the same struct, so a default changed there changes both commands.
  COutlineArgs rim;
  ParseNamedArgs(call,
                 common.With({CNamedArg::Any("w", w), CNamedArg::Any("h", h), CNamedArg::String("shape", rim.shape),
                              CNamedArg::Color("color", rim.color), CNamedArg::Int("thick", rim.thick),
                              CNamedArg::Blend("blend", rim.blend), CNamedArg::Sampling("sampling", rim.sampling),
                              CNamedArg::String("part", rim.part), CNamedArg::Bool("adaptive", rim.adaptive)}));
  const std::int32_t sides = ParseEdgeParts(rim.part);
  // The default shape in COutlineArgs must be a word ParseWindowShapeStyle knows; otherwise each
  // call without a shape would be refused here.
  const std::int32_t shapeCode = RequireShapeStyle(rim.shape, kOutlineShapeLine);
  if (IsCheckOnly()) {
    return;
  }
  const std::int32_t width = RequireIntSize(w, kOutlineWidthLine);
  const std::int32_t height = RequireIntSize(h, kOutlineHeightLine);
  // The thickness, sides and blend are neighbouring ints in this list; keep their order, since the
  // compiler would not notice an exchange.
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<COutlineNode>(0, 0, common.z, width, height, shapeCode, rim.color, rim.thick,
                                                     sides, rim.blend, rim.sampling, rim.adaptive),
                      common);
}

// A picture node with a rim. The rim's arguments carry the prefix outline_ because the frame has a
// blend and a sampling of its own, and the two sets must stay apart.
void CScriptCompiler::CommandCreateFrame(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath image;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  COutlineArgs rim;
  ParseNamedArgs(
      call,
      common.With({CNamedArg::Path("image", image), CNamedArg::Blend("blend", blend),
                   CNamedArg::Sampling("sampling", sampling), CNamedArg::String("outline_shape", rim.shape),
                   CNamedArg::Color("outline_color", rim.color), CNamedArg::Int("outline_thick", rim.thick),
                   CNamedArg::Blend("outline_blend", rim.blend), CNamedArg::Sampling("outline_sampling", rim.sampling),
                   CNamedArg::String("outline_part", rim.part), CNamedArg::Bool("outline_adaptive", rim.adaptive)}));
  const std::int32_t sides = ParseEdgeParts(rim.part);
  const std::int32_t shapeCode = RequireShapeStyle(rim.shape, kFrameShapeLine);
  if (IsCheckOnly()) {
    return;
  }
  // The rim is passed as one positional group in the order the COutlineNode constructor also uses
  // after its sizes; the picture path is set separately below.
  auto node = std::make_unique<CFrameNode>(
      0, 0, common.z, blend, sampling,
      CFrameNode::Outline{shapeCode, rim.color, rim.thick, sides, rim.blend, rim.sampling, rim.adaptive});
  node->SetFilePath(image);
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}
// Checks the effect's kind before the check-only return and its size after it, since the percent
// defaults of w and h do not pass RequireIntSize.
void CScriptCompiler::CommandCreateEffect(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CScriptValue w = MakePercentValue(100.0);
  CScriptValue h = MakePercentValue(100.0);
  // Keeps an empty name when parsing brings no constant effect, and the kind test below relies on
  // that to recognise a value that is not known yet.
  CScriptCommand effect;
  ParseNamedArgs(call,
                 common.With({CNamedArg::Any("w", w), CNamedArg::Any("h", h), CNamedArg::Command("effect", effect)}));
  // A deferred command tests only a constant effect (one with a name); the run-time compile tests the rest.
  if ((!IsCheckOnly() || !effect.GetName().empty()) && FindEffectKind(effect.GetName()) == nullptr) {
    RaiseSintaxError(kCreateFileId, kEffectKindLine);
  }
  if (IsCheckOnly()) {
    return;
  }
  const std::int32_t width = RequireIntSize(w, kEffectWidthLine);
  const std::int32_t height = RequireIntSize(h, kEffectHeightLine);
  // The effect is moved into the node, so its name has to be read before this point, as the kind
  // test does.
  ApplyCommonNodeArgs(
      *this, block,
      std::make_unique<CEffectNode>(0, 0, common.z, width, height, std::move(effect), GetBasePathFolder()), common);
}

// The class command is not examined here. It goes to the node together with the path of the script
// being compiled, and a wrong class name is not reported by this function.
void CScriptCompiler::CommandCreateObject(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CScriptCommand objectClass;
  ParseNamedArgs(call, common.With({CNamedArg::Command("class", objectClass)}));
  if (IsCheckOnly()) {
    return;
  }
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<CObjectNode>(0, 0, common.z, GetSourcePath(), std::move(objectClass)), common);
}

// The stage's size cannot be chosen by the script: there is no w or h argument, and the two
// constants are always passed.
void CScriptCompiler::CommandCreateSubStage(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CPath script;
  CScriptCommand start;
  ParseNamedArgs(call, common.With({CNamedArg::Path("script", script), CNamedArg::Command("call", start)}));
  if (IsCheckOnly()) {
    return;
  }
  // Both the path and the start command are moved, so neither local may be used after this
  // statement.
  ApplyCommonNodeArgs(
      *this, block,
      std::make_unique<CSubStage>(0, 0, common.z, kSubStageWidth, kSubStageHeight, std::move(script), std::move(start)),
      common);
}
