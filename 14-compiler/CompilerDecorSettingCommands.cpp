// The decor commands that change a node's settings (hit mode, depth, blend, sampling, flip, origin, lock), its
// place in the tree (delete, rename, rejoin) or send it a request.

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "10-action/flow/CRequestAction.h"
#include "10-action/lifecycle/NodeSettingActions.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {

// Compiles commands that change a node's settings, its place in the tree, or send it an order. As
// with the motion commands, defaults are set first, ParseNamedArgs overwrites them, and special
// words are checked before anything is added to the block. Two ways of appending are used: setting
// actions go to AppendTargetStatement with the "to" value beside them, while delete, rename,
// rejoin and request actions carry their own targets or paths and go through AppendUnlessChecking.
// No state is kept here from one command to the next.
constexpr int kHitModeLine = 631;
// These share kDecorFileId with the motion commands, so a new number must differ from theirs as
// well for an error to point to one check.
constexpr int kFlipHorizontalStringLine = 719;
constexpr int kFlipHorizontalKindLine = 731;
constexpr int kFlipVerticalStringLine = 747;
constexpr int kFlipVerticalKindLine = 759;

// Matches the four words exactly, including case, and gives the node's own constant for each. Any
// other text, the empty string included, ends in the error, and no return follows because the call
// is not expected to come back.
std::int32_t ParseHitMode(const std::string& name) {
  if (name == "None") {
    return CNodeBase::kHitNone;
  }
  if (name == "Rect") {
    return CNodeBase::kHitRect;
  }
  if (name == "Ellipse") {
    return CNodeBase::kHitEllipse;
  }
  if (name == "Detail") {
    return CNodeBase::kHitDetail;
  }
  RaiseSintaxError(kDecorFileId, kHitModeLine);
}

// One axis of SetFlip: "Intact" leaves it (change false), a bool sets it.
void ParseFlipAxis(const CScriptValue& value, bool& change, bool& flip, int stringLine, int kindLine) {
  if (value.GetKind() == kKindBool) {
    change = true;
    flip = value.GetBool();
    return;
  }
  // Tested before GetString, so that a number is reported as a wrong kind and only real text is
  // compared with "Intact".
  if (value.GetKind() != kKindString) {
    RaiseSintaxError(kDecorFileId, kindLine);
  }
  if (value.GetString() != "Intact") {
    RaiseSintaxError(kDecorFileId, stringLine);
  }
  change = false;
  flip = false;
}

}  // namespace

void CScriptCompiler::CommandDelete(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  ParseNamedArgs(call, {CNamedArg::Targets("to", to)});
  // The targets are moved into the action, so there is no separate target argument. The action is
  // built before the call is made, even in a check-only pass.
  AppendUnlessChecking(block, std::make_unique<CDeleteAction>(std::move(to)));
}

void CScriptCompiler::CommandSetHitMode(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::string hit = "Detail";
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::String("hit", hit)});
  // Done outside the check-only test so that an unknown word is reported in both modes. The
  // default "Detail" takes the same route.
  const std::int32_t mode = ParseHitMode(hit);
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CSetHitModeAction>(mode));
  }
}

void CScriptCompiler::CommandSetDepth(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t z = 0;
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("z", z), CNamedArg::Bool("relative", relative)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CSetDepthAction>(z, relative));
  }
}

void CScriptCompiler::CommandSetBlend(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t blend = 1;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Blend("blend", blend)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CSetBlendAction>(blend));
  }
}

void CScriptCompiler::CommandSetSampling(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::uint8_t sampling = 0;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Sampling("sampling", sampling)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CSetSamplingAction>(sampling));
  }
}

void CScriptCompiler::CommandSetFlip(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  CScriptValue flipH = MakeStringValue("Intact");
  CScriptValue flipV = MakeStringValue("Intact");
  ParseNamedArgs(call,
                 {CNamedArg::Targets("to", to), CNamedArg::Any("flip_h", flipH), CNamedArg::Any("flip_v", flipV)});
  // One pair of flags per axis lets a call set one and leave the other. With flip_h true and
  // flip_v left at "Intact", the action gets changeH true, changeV false, horizontal true and
  // vertical false.
  bool changeH = false;
  bool changeV = false;
  bool horizontal = false;
  bool vertical = false;
  // The horizontal axis is checked first, so when both are wrong its error is the one raised. Each
  // axis has its own numbers to show which argument failed.
  ParseFlipAxis(flipH, changeH, horizontal, kFlipHorizontalStringLine, kFlipHorizontalKindLine);
  ParseFlipAxis(flipV, changeV, vertical, kFlipVerticalStringLine, kFlipVerticalKindLine);
  if (!IsCheckOnly()) {
    // All four arguments are bools, with the two change flags ahead of the two values. The
    // compiler would not notice a swapped order.
    block.AppendTargetStatement(to, std::make_unique<CSetFlipAction>(changeH, changeV, horizontal, vertical));
  }
}

void CScriptCompiler::CommandSetOrigin(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  CScriptValue ox = MakeStringValue("Intact");
  CScriptValue oy = MakeStringValue("Intact");
  // Starts as true, unlike the "save" of MoveShake, which starts as false.
  bool save = true;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Any("ox", ox), CNamedArg::Any("oy", oy),
                        CNamedArg::Bool("save", save)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CSetOriginAction>(std::move(ox), std::move(oy), save));
  }
}

void CScriptCompiler::CommandRename(const CScriptCall& call, CCompiledBlock& block) {
  std::string oldPath;
  std::string newPath;
  ParseNamedArgs(call, {CNamedArg::NodeName("old", oldPath), CNamedArg::NodeName("new", newPath)});
  // Works on two node names instead of a target list. Both are strings, so the old name must stay
  // first; a swap would still compile.
  AppendUnlessChecking(block, std::make_unique<CRenameAction>(std::move(oldPath), std::move(newPath)));
}

void CScriptCompiler::CommandRejoin(const CScriptCall& call, CCompiledBlock& block) {
  std::string oldPath;
  std::string newPath;
  ParseNamedArgs(call, {CNamedArg::NodeName("old", oldPath), CNamedArg::NodeName("new", newPath)});
  // Takes the same two arguments as Rename, and only the action type tells the commands apart.
  AppendUnlessChecking(block, std::make_unique<CRejoinAction>(std::move(oldPath), std::move(newPath)));
}

void CScriptCompiler::CommandRequest(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  CScriptCommand order;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Command("order", order)});
  // The order is a whole parsed command kept as data. It is moved into the action with the targets
  // and is not compiled into this block here.
  AppendUnlessChecking(block, std::make_unique<CRequestAction>(std::move(to), std::move(order)));
}

void CScriptCompiler::CommandLock(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  ParseNamedArgs(call, {CNamedArg::Targets("to", to)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CLockAction>());
  }
}

void CScriptCompiler::CommandUnlock(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  ParseNamedArgs(call, {CNamedArg::Targets("to", to)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CUnlockAction>());
  }
}
