/*
 * Holds what the 2D create commands share: binding the common arguments, checking them, and
 * turning them into statements. A command parses through With, builds its prototype and passes it
 * to ApplyCommonNodeArgs. Flags are set on the prototype itself, while origin, position, scale,
 * angle, opacity and tempo follow as statements that address the created node by name. The checks
 * run before any statement is appended, so a refused command leaves the block as it was.
 */
#include "14-compiler/CreateNodeArgs.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CNodeBase.h"
#include "10-action/OriginAlign.h"
#include "10-action/decor/CMoveAction.h"
#include "10-action/decor/PropertyActions.h"
#include "10-action/lifecycle/NodeSettingActions.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {

constexpr int kEmptyNameLine = 540;
constexpr int kPropagationStringLine = 567;
constexpr int kPropagationKindLine = 592;
constexpr int kFollowFalseLine = 606;
constexpr int kFollowStringLine = 612;
constexpr int kFollowKindLine = 616;
constexpr int kCreateNodeArgsHitLine = 628;

// Only the int 0 counts as "not given" for origin, position and angle: a float or percent 0 still sets it.
bool IsIntZero(const CScriptValue& value) { return value.GetKind() == kKindInt && value.GetInt() == 0; }

// The kind matters as well as the number: an int 100 is not the default and still adds a
// statement.
bool IsPercent100(const CScriptValue& value) { return value.GetKind() == kKindPercent && value.GetFloat() == 100.0; }

}  // namespace

// 0 means no match, and ApplyCommonNodeArgs refuses it, so no hit mode constant may have the value
// 0.
std::int32_t FindHitMode(const std::string& word) {
  if (word == "None") {
    return CNodeBase::kHitNone;
  }
  if (word == "Rect") {
    return CNodeBase::kHitRect;
  }
  if (word == "Ellipse") {
    return CNodeBase::kHitEllipse;
  }
  if (word == "Detail") {
    return CNodeBase::kHitDetail;
  }
  return 0;
}

// The results are dropped on purpose: the calls are made for the errors they raise, and the
// statements later receive the unparsed values. Tempo is already a plain number and has no check
// here.
void CheckNodePlacement(const CNodePlacement& placement) {
  ParseHorizontalPosition(placement.x);
  ParseVerticalPosition(placement.y);
  CheckZoomValueX(placement.sx);
  CheckZoomValueY(placement.sy);
  CheckRotateValue(placement.angle);
  ParseOpacityValue(placement.alpha);
  ParseHorizontalAlign(placement.ox);
  ParseVerticalAlign(placement.oy);
}

// Expects values that have passed CheckNodePlacement. Paired values travel together: x = 0 with y
// = 20 appends one move that carries both, while 0 and 0 append none.
void AppendNodePlacement(CCompiledBlock& block, const std::string& target, const CNodePlacement& placement) {
  if (!IsIntZero(placement.ox) || !IsIntZero(placement.oy)) {
    block.AppendNamedStatement(target, std::make_unique<CSetOriginAction>(placement.ox, placement.oy, false));
  }
  if (!IsIntZero(placement.x) || !IsIntZero(placement.y)) {
    block.AppendNamedStatement(
        target, std::make_unique<CMoveAction>(0, placement.x, placement.y, false, false, 1, false, nullptr));
  }
  if (!IsPercent100(placement.sx) || !IsPercent100(placement.sy)) {
    block.AppendNamedStatement(target,
                               std::make_unique<CZoomAction>(0, placement.sx, placement.sy, false, false, nullptr));
  }
  if (!IsIntZero(placement.angle)) {
    block.AppendNamedStatement(target, std::make_unique<CRotateAction>(0, placement.angle, false, nullptr));
  }
  if (!IsPercent100(placement.alpha)) {
    block.AppendNamedStatement(target, std::make_unique<COpaqueAction>(0, nullptr, placement.alpha, false));
  }
  // Tempo was parsed to a float, so it is compared directly. A tempo of 50 is passed on as 0.5,
  // and 100 adds no statement.
  if (placement.tempo != 100.0f) {
    block.AppendNamedStatement(
        target, std::make_unique<CTempoAction>(0, nullptr, false, static_cast<double>(placement.tempo) * 0.01));
  }
}

void CImageNodeArgs::ApplyTo(CImageNode& node) const {
  node.SetFilePath(image);
  node.SetFlipH(flipH);
  node.SetFlipV(flipV);
  node.SetColor(dynamicColor);
  node.SetDynamicBlend(dynamicBlend);
  node.SetStaticTint(staticColor, staticBlend);
  // The rectangle is handed over as script values, so its percents are not turned into pixels
  // here.
  node.SetSourceRectValues(sourceX, sourceY, sourceW, sourceH);
}

// The descriptors write into this object, including the inherited placement fields, so it has to
// stay in place until ParseNamedArgs has run.
std::vector<CNamedArg> CCreateNodeArgs::With(std::initializer_list<CNamedArg> own) {
  std::vector<CNamedArg> args{
      CNamedArg::NodeName("name", name),
      CNamedArg::Any("ox", ox),
      CNamedArg::Any("oy", oy),
      CNamedArg::Any("x", x),
      CNamedArg::Any("y", y),
      CNamedArg::Int("z", z),
      CNamedArg::Any("sx", sx),
      CNamedArg::Any("sy", sy),
      CNamedArg::Any("alpha", alpha),
      CNamedArg::Any("angle", angle),
      CNamedArg::Percent("tempo", tempo),
      CNamedArg::Any("propagation", propagation),
      CNamedArg::Any("follow", follow),
      CNamedArg::String("hit", hit),
      CNamedArg::Bool("silent", silent),
  };
  args.insert(args.end(), own.begin(), own.end());
  return args;
}

void ApplyCommonNodeArgs(CScriptCompiler& compiler, CCompiledBlock& block, std::unique_ptr<CNodeBase> prototype,
                         const CCreateNodeArgs& args, CCompiledBlock* extra) {
  // The placement statements find the node by this name, so creation without one is refused.
  if (args.name.empty()) {
    RaiseSintaxError(kCreateFileId, kEmptyNameLine);
  }
  CheckNodePlacement(args);
  // Every check comes before the first statement, so that a refused line appends nothing.
  if (args.propagation.GetKind() == kKindString) {
    RaiseSintaxError(kCreateFileId, kPropagationStringLine);
  }
  // Only a bool is accepted. Strings were refused just above with their own error number, so this
  // catches the remaining kinds.
  if (args.propagation.GetKind() != kKindBool) {
    RaiseSintaxError(kCreateFileId, kPropagationKindLine);
  }
  // Accepts just two settings: true keeps the node following the tempo, and the exact word
  // "NoTempo" turns that off. A plain false is refused, as are other words and kinds.
  bool follow = true;
  switch (args.follow.GetKind()) {
    case kKindBool:
      if (!args.follow.GetBool()) {
        RaiseSintaxError(kCreateFileId, kFollowFalseLine);
      }
      break;
    case kKindString:
      if (args.follow.GetString() != "NoTempo") {
        RaiseSintaxError(kCreateFileId, kFollowStringLine);
      }
      follow = false;
      break;
    default:
      RaiseSintaxError(kCreateFileId, kFollowKindLine);
  }
  const std::int32_t hit = FindHitMode(args.hit);
  if (hit == 0) {
    RaiseSintaxError(kCreateFileId, kCreateNodeArgsHitLine);
  }

  // The settings go onto the prototype before it is moved into the create statement below; after
  // that the pointer is empty.
  prototype->SetLanguageLevel(compiler.GetLevel());
  const bool propagation = args.propagation.GetBool();
  // The script has a single propagation switch, which sets all four of the node's propagation
  // flags alike.
  prototype->SetPropagation(propagation, propagation, propagation, propagation);
  prototype->SetFollowTempo(follow);
  prototype->SetHitMode(hit);
  prototype->SetSilent(args.silent);
  block.AppendStatement(std::make_unique<CCreateAction>(args.name, std::move(prototype)));
  // The extra statements run when the node already exists but before its placement is set. The
  // dynamic text command uses this to add its text first.
  if (extra != nullptr) {
    block.AppendStatements(*extra);
  }
  // The same object serves as the placement, since CCreateNodeArgs derives from CNodePlacement.
  AppendNodePlacement(block, args.name, args);
}
