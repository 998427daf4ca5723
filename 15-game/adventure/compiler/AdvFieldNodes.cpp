// The scene-node commands: plain engine nodes put on the field of the adventure view.
#include "15-game/adventure/compiler/AdvFieldNodes.h"

#include "02-base/errors/ErrorReport.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CFrameNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/COutlineNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/node/WindowShapeStyle.h"
#include "10-action/decor/AppearanceActions.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/CreateOptionWords.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

namespace {

// Each of these numbers belongs to one check and is raised together with kAdvMainCommandFileId, so
// the pair tells which check refused the line. Keep them distinct when adding a check.
constexpr int kEmptyNameLine = 4010;
constexpr int kPropagationLine = 4012;
constexpr int kHitLine = 4014;
constexpr int kImagePathLine = 4020;
constexpr int kFrameShapeLine = 4030;
constexpr int kFramePartLine = 4032;
constexpr int kOutlinePartLine = 4040;
constexpr int kOutlineShapeLine = 4042;
constexpr int kOutlineWidthLine = 4044;
constexpr int kOutlineHeightLine = 4046;
constexpr int kWindowWidthLine = 4050;
constexpr int kWindowHeightLine = 4052;

// The appearance effect of an entrance without effect.
constexpr std::int32_t kInstantEntrance = 1;

// Turns a shape word into its code. ParseWindowShapeStyle answers 0 for a word it does not know,
// so 0 can't be used as a shape code. The caller passes its own line number, which keeps a bad
// frame shape apart from a bad outline shape.
std::int32_t RequireShape(const std::string& word, int line) {
  const std::int32_t shape = ParseWindowShapeStyle(word);
  if (shape == 0) {
    RaiseSintaxError(kAdvMainCommandFileId, line);
  }
  return shape;
}

// Sizes default to percents so that they must be given, as ints.
std::int32_t RequireIntSize(const CScriptValue& value, int line) {
  // The test is on the kind, not the amount: 100 as an int passes, while 100 percent is refused,
  // and so is an argument left out, because its default is a percent value.
  if (value.GetKind() != kKindInt) {
    RaiseSintaxError(kAdvMainCommandFileId, line);
  }
  return value.GetInt();
}

}  // namespace

// The entries are bound to the fields of this object, and ReadNamedArgs fills them through the
// list. The object must therefore outlive the list, and the fields hold script values only after
// the read; until then they hold the defaults that apply to arguments left out.
std::vector<CAdvArg> CFieldNodeArgs::With(std::initializer_list<CAdvArg> own) {
  std::vector<CAdvArg> args{
      CAdvArg::ObjectName("name", name),
      CAdvArg::Any("ox", ox),
      CAdvArg::Any("oy", oy),
      CAdvArg::Any("x", x),
      CAdvArg::Any("y", y),
      CAdvArg::Int("z", z),
      CAdvArg::Any("sx", sx),
      CAdvArg::Any("sy", sy),
      CAdvArg::Any("alpha", alpha),
      CAdvArg::Any("angle", angle),
      CAdvArg::Percent("tempo", tempo),
      CAdvArg::Any("propagation", propagation),
      CAdvArg::String("hit", hit),
  };
  args.insert(args.end(), own.begin(), own.end());
  return args;
}

// The common end of the scene-node commands: the caller builds a node of its own type, and this
// function checks the shared arguments, finishes the prototype and appends the statements. It
// takes ownership of the prototype. Call it after ReadNamedArgs has filled `args`, and after the
// command's own checks, since statements are appended here.
void CreateFieldNode(const CFieldNodeArgs& args, CCompiledBlock& block, std::unique_ptr<CNodeBase> prototype) {
  if (args.name.empty()) {
    RaiseSintaxError(kAdvMainCommandFileId, kEmptyNameLine);
  }
  CheckNodePlacement(args);
  // `propagation` is read as an entry of any kind, so its type has to be checked here before
  // GetBool() is used.
  if (args.propagation.GetKind() != kKindBool) {
    RaiseSintaxError(kAdvMainCommandFileId, kPropagationLine);
  }
  // As with shapes, 0 stands for a word that is not known. The default "Detail" goes through the
  // same lookup as a word from the script.
  const std::int32_t hit = FindHitMode(args.hit);
  if (hit == 0) {
    RaiseSintaxError(kAdvMainCommandFileId, kHitLine);
  }
  // Every check comes before the first statement, so that a refused line appends nothing.
  const std::string path = FieldObjectPath(args.name);
  prototype->SetLanguageLevel(kAdvNodeLevel);
  const bool propagation = args.propagation.GetBool();
  // The script has a single switch for the four flags of the node, so they are all on or all off.
  prototype->SetPropagation(propagation, propagation, propagation, propagation);
  prototype->SetHitMode(hit);
  // The prototype is moved into the create action, so every setting on it has to be made above
  // this line. `path` is passed on as well and is still needed by the two steps below.
  block.AppendStatement(std::make_unique<CCreateAction>(path, std::move(prototype)));
  // The order of the statements matters: the node has to exist at `path` before it can be placed,
  // and it is placed before it enters, so that it does not first show at its starting position.
  AppendNodePlacement(block, path, args);
  block.AppendNamedStatement(path, std::make_unique<CEnterAction>(0, kInstantEntrance, false, nullptr));
}

void CAdvCompiler::CommandNode(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CFieldNodeArgs common;
  ReadNamedArgs(*this, arguments, common.With({}));
  // Position is left at 0, 0 in the constructor, here and in the commands below; the real one
  // comes from the placement statements. Depth is the exception and goes in directly, which is why
  // `common.z` may be used only after the arguments are read.
  CreateFieldNode(common, block, std::make_unique<CNode>(0, 0, common.z));
}

void CAdvCompiler::CommandColor(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CFieldNodeArgs common;
  // Width and height are plain ints starting at 0, so unlike `CommandOutline` and `CommandWindow`
  // this command accepts a line without a size.
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::uint32_t color = CColorNode::kDefaultColor;
  std::int32_t blend = 1;
  ReadNamedArgs(*this, arguments,
                common.With({CAdvArg::Int("w", w), CAdvArg::Int("h", h), CAdvArg::Color("color", color),
                             CAdvArg::Blend("blend", blend)}));
  CreateFieldNode(common, block, std::make_unique<CColorNode>(0, 0, common.z, w, h, color, blend));
}

void CAdvCompiler::CommandImage(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CFieldNodeArgs common;
  CImageNodeArgs picture;
  ReadNamedArgs(
      *this, arguments,
      common.With({CAdvArg::Path("image", picture.image), CAdvArg::Blend("blend", picture.blend),
                   CAdvArg::Sampling("sampling", picture.sampling), CAdvArg::Bool("flip_h", picture.flipH),
                   CAdvArg::Bool("flip_v", picture.flipV), CAdvArg::Color("dynamic_color", picture.dynamicColor),
                   CAdvArg::Blend("dynamic_blend", picture.dynamicBlend),
                   CAdvArg::Color("static_color", picture.staticColor),
                   CAdvArg::Blend("static_blend", picture.staticBlend), CAdvArg::Any("source_x", picture.sourceX),
                   CAdvArg::Any("source_y", picture.sourceY), CAdvArg::Any("source_w", picture.sourceW),
                   CAdvArg::Any("source_h", picture.sourceH)}));
  // The image has no usable default, so a line that leaves it out is refused before a node is
  // built.
  if (picture.image.GetText().empty()) {
    RaiseSintaxError(kAdvMainCommandFileId, kImagePathLine);
  }
  auto node = std::make_unique<CImageNode>(0, 0, common.z, picture.blend, picture.sampling);
  // Must come before CreateFieldNode, which takes the node away.
  picture.ApplyTo(*node);
  CreateFieldNode(common, block, std::move(node));
}

void CAdvCompiler::CommandFrame(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CFieldNodeArgs common;
  CPath image;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  // Holds the rim's values and their defaults. CommandOutline reads the same struct under names
  // without the "outline_" prefix, so a changed default affects both commands.
  COutlineArgs rim;
  ReadNamedArgs(
      *this, arguments,
      common.With({CAdvArg::Path("image", image), CAdvArg::Blend("blend", blend),
                   CAdvArg::Sampling("sampling", sampling), CAdvArg::String("outline_shape", rim.shape),
                   CAdvArg::Color("outline_color", rim.color), CAdvArg::Int("outline_thick", rim.thick),
                   CAdvArg::Blend("outline_blend", rim.blend), CAdvArg::Sampling("outline_sampling", rim.sampling),
                   CAdvArg::String("outline_part", rim.part), CAdvArg::Bool("outline_adaptive", rim.adaptive)}));
  const std::int32_t shapeCode = RequireShape(rim.shape, kFrameShapeLine);
  // ParseEdgeParts gets the file id and line so that it can raise the fault for a bad word itself;
  // no result has to be tested here.
  const std::int32_t sides = ParseEdgeParts(rim.part, kAdvMainCommandFileId, kFramePartLine);
  auto node = std::make_unique<CFrameNode>(
      0, 0, common.z, blend, sampling,
      CFrameNode::Outline{shapeCode, rim.color, rim.thick, sides, rim.blend, rim.sampling, rim.adaptive});
  node->SetFilePath(image);
  CreateFieldNode(common, block, std::move(node));
}

void CAdvCompiler::CommandOutline(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CFieldNodeArgs common;
  // The percent defaults serve as marks for "not given". RequireIntSize below refuses them, which
  // makes both sizes required without a separate flag.
  CScriptValue w = MakePercentValue(100.0);
  CScriptValue h = MakePercentValue(100.0);
  COutlineArgs rim;
  ReadNamedArgs(*this, arguments,
                common.With({CAdvArg::Any("w", w), CAdvArg::Any("h", h), CAdvArg::String("shape", rim.shape),
                             CAdvArg::Color("color", rim.color), CAdvArg::Int("thick", rim.thick),
                             CAdvArg::Blend("blend", rim.blend), CAdvArg::Sampling("sampling", rim.sampling),
                             CAdvArg::String("part", rim.part), CAdvArg::Bool("adaptive", rim.adaptive)}));
  // The order of these four checks decides which fault is reported when several arguments are
  // wrong: part, shape, width, then height.
  const std::int32_t sides = ParseEdgeParts(rim.part, kAdvMainCommandFileId, kOutlinePartLine);
  const std::int32_t shapeCode = RequireShape(rim.shape, kOutlineShapeLine);
  const std::int32_t width = RequireIntSize(w, kOutlineWidthLine);
  const std::int32_t height = RequireIntSize(h, kOutlineHeightLine);
  CreateFieldNode(common, block,
                  std::make_unique<COutlineNode>(0, 0, common.z, width, height, shapeCode, rim.color, rim.thick, sides,
                                                 rim.blend, rim.sampling, rim.adaptive));
}

void CAdvCompiler::CommandWindow(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CFieldNodeArgs common;
  CScriptValue w = MakePercentValue(100.0);
  CScriptValue h = MakePercentValue(100.0);
  ReadNamedArgs(*this, arguments, common.With({CAdvArg::Any("w", w), CAdvArg::Any("h", h)}));
  // Both sizes are settled before the node is built, and width is reported first when neither is
  // given.
  const std::int32_t width = RequireIntSize(w, kWindowWidthLine);
  const std::int32_t height = RequireIntSize(h, kWindowHeightLine);
  CreateFieldNode(common, block, std::make_unique<CWindowNode>(0, 0, common.z, width, height));
}
