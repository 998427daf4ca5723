// The other commands: system orders and drawing, image sources and chips, direction flips, text additions,
// keyboard focus and control groups, script threads, and the debugging commands that only check their arguments.

#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/tasks/CFlipDirectionAction.h"
#include "09-scene/tasks/CSetChipAction.h"
#include "09-scene/tasks/CSetSourceAction.h"
#include "10-action/TextActions.h"
#include "10-action/flow/CFocusAction.h"
#include "10-action/flow/CSystemAction.h"
#include "10-action/flow/ControlGroupActions.h"
#include "10-action/flow/LabelControlActions.h"
#include "10-action/flow/ThreadActions.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {

// Compiles the commands that share one simple shape: locals hold the default values,
// ParseNamedArgs fills them from the call, and an action built from them is appended to the block.
// Parsing comes before the check-only test, so a check-only pass still examines the arguments but
// leaves the block without a new statement. Commands aimed at scene objects go through
// AppendTargetStatement, while focus and control groups use AppendNamedStatement with an empty
// name. The trace, assert and message box commands stop after parsing in both modes.
constexpr int kThreadNameLine = 351;

}  // namespace

// The order is itself a command value: it is kept whole and moved into the action, not compiled
// into statements here.
void CScriptCompiler::CommandSystem(const CScriptCall& call, CCompiledBlock& block) {
  CScriptCommand order;
  ParseNamedArgs(call, {CNamedArg::Command("order", order)});
  AppendUnlessChecking(block, std::make_unique<CSystemAction>(std::move(order)));
}

// Drawing has no arguments and no action of its own; it becomes a CYieldAction, the same action
// that follows a synchronised sound play.
void CScriptCompiler::CommandDraw(const CScriptCall& call, CCompiledBlock& block) {
  ParseNamedArgs(call, {});
  AppendUnlessChecking(block, std::make_unique<CYieldAction>());
}

void CScriptCompiler::CommandSetSource(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("x", x), CNamedArg::Int("y", y),
                        CNamedArg::Int("w", w), CNamedArg::Int("h", h)});
  if (!IsCheckOnly()) {
    // Right and bottom are held in 32 bits: a sum past the range stays at its end.
    const std::int32_t right = ClampToInt32(std::int64_t{x} + w);
    // The addition is done in 64 bits because a signed 32-bit overflow would already be undefined
    // before the clamp could act.
    const std::int32_t bottom = ClampToInt32(std::int64_t{y} + h);
    // The action takes a size, so the clamped edges are turned back into one. With x = 2147483600
    // and w = 100 the right edge stops at 2147483647 and the width becomes 47; without clamping
    // the width is simply w again. The subtraction cannot overflow, since clamping only brings an
    // edge closer to its origin.
    block.AppendTargetStatement(to, std::make_unique<CSetSourceAction>(x, y, right - x, bottom - y));
  }
}

void CScriptCompiler::CommandSetChip(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t x = 0;
  std::int32_t y = 0;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("x", x), CNamedArg::Int("y", y)});
  if (!IsCheckOnly()) {
    // Only the two coordinates are passed on; unlike CommandSetSource there is no size, so no edge
    // has to be clamped.
    block.AppendTargetStatement(to, std::make_unique<CSetChipAction>(x, y));
  }
}

void CScriptCompiler::CommandFlipDirection(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  // Two different destinations are read here: "to" selects where the statement is addressed, while
  // "target" travels inside the action and starts as ".".
  std::string target = ".";
  bool flipH = false;
  bool flipV = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::String("target", target),
                        CNamedArg::Bool("flip_h", flipH), CNamedArg::Bool("flip_v", flipV)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CFlipDirectionAction>(std::move(target), flipH, flipV));
  }
}

void CScriptCompiler::CommandTextAdd(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::string text;
  std::string id;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::String("text", text), CNamedArg::String("id", id)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CTextAddAction>(std::move(text), std::move(id)));
  }
}

void CScriptCompiler::CommandTextClear(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  ParseNamedArgs(call, {CNamedArg::Targets("to", to)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CTextClearAction>());
  }
}

void CScriptCompiler::CommandFocus(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  ParseNamedArgs(call, {CNamedArg::Targets("to", to)});
  if (!IsCheckOnly()) {
    // The target value is moved into the action itself instead of addressing the statement, which
    // is why this does not use AppendTargetStatement as the text commands do.
    block.AppendNamedStatement(std::string(), std::make_unique<CFocusAction>(std::move(to)));
  }
}

void CScriptCompiler::CommandSetControlGroup(const CScriptCall& call, CCompiledBlock& block) {
  std::string group;
  ParseNamedArgs(call, {CNamedArg::String("group", group)});
  if (!IsCheckOnly()) {
    // The group name is data of the action; the statement has no target, and the push and pop
    // commands follow the same pattern.
    block.AppendNamedStatement(std::string(), std::make_unique<CSetControlGroupAction>(std::move(group)));
  }
}

void CScriptCompiler::CommandPushControlGroup(const CScriptCall& call, CCompiledBlock& block) {
  std::string group;
  ParseNamedArgs(call, {CNamedArg::String("group", group)});
  if (!IsCheckOnly()) {
    block.AppendNamedStatement(std::string(), std::make_unique<CPushControlGroupAction>(std::move(group)));
  }
}

void CScriptCompiler::CommandPopControlGroup(const CScriptCall& call, CCompiledBlock& block) {
  ParseNamedArgs(call, {});
  if (!IsCheckOnly()) {
    block.AppendNamedStatement(std::string(), std::make_unique<CPopControlGroupAction>());
  }
}

// Builds a thread start from a name, the command to call, an optional script and the targets. The
// action takes the command and the path as expressions, so both are wrapped as literals.
void CScriptCompiler::CommandThreadCreate(const CScriptCall& call, CCompiledBlock& block) {
  std::string name;
  CScriptCommand threadCall;
  std::string script;
  CScriptValue target = MakeStringValue(std::string());
  ParseNamedArgs(call, {CNamedArg::String("name", name), CNamedArg::Command("call", threadCall),
                        CNamedArg::String("script", script), CNamedArg::Targets("target", target)});
  // The name is checked before the check-only return, so what this check rejects is reported in
  // both modes.
  CheckThreadName(name);
  if (IsCheckOnly()) {
    return;
  }
  // An empty name is refused only when a statement is really being built; a check-only pass has
  // already returned by now.
  if (name.empty()) {
    RaiseSintaxError(kOtherCommandFileId, kThreadNameLine);
  }
  // The path has three outcomes: a given script is combined with the base path's folder, no script
  // outside a class gives the source path, and no script inside a class leaves the path empty.
  std::string path;
  if (!script.empty()) {
    path = CPath(CombinePath(GetBasePathFolder(), script)).GetText();
  } else if (currentClass_ == nullptr) {
    // Outside a class the thread runs in the file being compiled.
    path = GetSourcePath().GetText();
  }
  CScriptValue command;
  command.SetCommand(threadCall);
  block.AppendTargetStatement(target, std::make_unique<CThreadCreateAction>(std::move(name), MakeLiteralExpr(command),
                                                                            MakeLiteralExpr(MakeStringValue(path))));
}

void CScriptCompiler::CommandThreadDelete(const CScriptCall& call, CCompiledBlock& block) {
  // Without an argument the pattern stays "*". The text must be checked before the append, because
  // the append moves it into the action.
  std::string to = "*";
  ParseNamedArgs(call, {CNamedArg::String("to", to)});
  CheckThreadTargets(to);
  AppendUnlessChecking(block, std::make_unique<CThreadDeleteAction>(std::move(to)));
}

// The block is unused on purpose: the call is parsed for its argument checks, then the values are
// dropped and no statement results.
void CScriptCompiler::CommandTrace(const CScriptCall& call, CCompiledBlock& /*block*/) {
  std::string text;
  std::string sound = "None";
  ParseNamedArgs(call, {CNamedArg::String("text", text), CNamedArg::String("sound", sound)});
}

void CScriptCompiler::CommandAssert(const CScriptCall& call, CCompiledBlock& /*block*/) {
  bool expression = false;
  std::string message;
  // The two names starting with "@" are read like ordinary arguments, so a call that carries them
  // is accepted; their values go nowhere.
  std::int32_t infoLine = 0;
  std::string infoExpression;
  ParseNamedArgs(call, {CNamedArg::Bool("exp", expression), CNamedArg::String("message", message),
                        CNamedArg::Int("@info_line", infoLine), CNamedArg::String("@info_exp", infoExpression)});
}

void CScriptCompiler::CommandMessageBox(const CScriptCall& call, CCompiledBlock& /*block*/) {
  std::string message;
  std::string title;
  ParseNamedArgs(call, {CNamedArg::String("message", message), CNamedArg::String("title", title)});
}
