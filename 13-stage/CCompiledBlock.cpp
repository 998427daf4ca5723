/*
 * Keeps the statements of a compiled script block with its parameters and return type, and runs
 * the block as a function. Statements are held in running order and addressed by index, which is
 * also how jumps find their way. A call goes one of two ways: BindCallArguments opens a variable
 * level and fills it from named arguments without running anything, while RunFunction checks
 * positional arguments, opens a level, steps through the statements, closes the level and checks
 * the result.
 */
#include "13-stage/CCompiledBlock.h"

#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/errors/CInfiniteLoopWatch.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/ScriptNesting.h"
#include "09-scene/tasks/CAction.h"
#include "10-action/flow/CBranchAction.h"
#include "10-action/flow/CJumpToIndexAction.h"
#include "10-action/flow/COperateAction.h"
#include "10-action/flow/CSwitchAction.h"

namespace {
constexpr int kBlockFileId = 20550;
constexpr int kBlockInfiniteLoopLine = 331;
constexpr int kBlockFunctionNestingLine = 313;

// Closes the call level of a function run, also when the run ends by an exception.
class CCallLevelGuard {
 public:
  explicit CCallLevelGuard(CScriptVariableTable& variables) : variables_(variables) {}
  ~CCallLevelGuard() {
    if (!closed_) {
      variables_.PopLevel();
    }
  }
  CCallLevelGuard(const CCallLevelGuard&) = delete;
  CCallLevelGuard& operator=(const CCallLevelGuard&) = delete;

  // The flag is set first, so that an exception from PopLevel does not make the destructor pop a
  // second level.
  void Close() {
    closed_ = true;
    variables_.PopLevel();
  }

 private:
  CScriptVariableTable& variables_;
  bool closed_ = false;
};
}  // namespace

CCompiledBlock::CCompiledBlock(const CCompiledBlock& other)
    : parameters_(other.parameters_), localNames_(other.localNames_), returnType_(other.returnType_) {
  statements_.reserve(other.statements_.size());
  for (const std::unique_ptr<CStatement>& statement : other.statements_) {
    // Each action is cloned, so the copy has its own, and the order is kept, so an index means the
    // same statement in both.
    statements_.push_back(std::make_unique<CStatement>(statement->GetTarget(), statement->GetAction()->Clone()));
  }
}

const CStatement* CCompiledBlock::GetEntryAt(int index) const {
  if (index < 0) {
    RaiseInternalError(kBlockFileId, 159);
  }
  return static_cast<std::size_t>(index) < statements_.size() ? statements_[static_cast<std::size_t>(index)].get()
                                                              : nullptr;
}

int CCompiledBlock::FindLocal(std::string_view name) const {
  auto found = localNames_.find(name);
  return found != localNames_.end() ? found->second : -1;
}

void CCompiledBlock::ReserveFirst() {
  // Bodies are mostly short: one allocation for the first statements, not one per doubling from one.
  constexpr std::size_t kFirstStatementRoom = 8;
  if (statements_.capacity() == 0) {
    statements_.reserve(kFirstStatementRoom);
  }
}

void CCompiledBlock::AppendStatement(std::unique_ptr<CAction> action) {
  ReserveFirst();
  statements_.push_back(std::make_unique<CStatement>(std::move(action)));
}

void CCompiledBlock::AppendNamedStatement(const std::string& name, std::unique_ptr<CAction> action) {
  ReserveFirst();
  statements_.push_back(std::make_unique<CStatement>(MakeStringValue(name), std::move(action)));
}

void CCompiledBlock::AppendTargetStatement(const CScriptValue& target, std::unique_ptr<CAction> action) {
  ReserveFirst();
  statements_.push_back(std::make_unique<CStatement>(target, std::move(action)));
}

// The new statement is built from the action alone, so a target of the old one is dropped; the
// other statements keep their indices.
void CCompiledBlock::ReplaceAction(int index, std::unique_ptr<CAction> action) {
  if (index < 0) {
    RaiseInternalError(kBlockFileId, 105);
  }
  if (static_cast<std::size_t>(index) >= statements_.size()) {
    RaiseInternalError(kBlockFileId, 108);
  }
  statements_[static_cast<std::size_t>(index)] = std::make_unique<CStatement>(std::move(action));
}

void CCompiledBlock::AppendStatements(CCompiledBlock& other) {
  // Ownership moves over without cloning. other must be a different block, since the loop would
  // otherwise grow the vector it walks.
  for (std::unique_ptr<CStatement>& statement : other.statements_) {
    statements_.push_back(std::move(statement));
  }
  other.statements_.clear();
}

const CAction* CCompiledBlock::GetLastAction() const {
  return statements_.empty() ? nullptr : statements_.back()->GetAction();
}

void CCompiledBlock::RemoveLastStatement() {
  if (!statements_.empty()) {
    statements_.pop_back();
  }
}

void CCompiledBlock::AppendParameter(const std::string& name, const CScriptTypedValue& value) {
  parameters_.push_back(CVariableDecl{name, value});
}

const CScriptType& CCompiledBlock::CheckCallArguments(std::span<const CScriptType> argTypes) const {
  // Every parameter needs an argument here; defaults do not fill gaps. With parameters (variant,
  // int) the types (string, int) pass and (int, string) fail.
  if (argTypes.size() != parameters_.size()) {
    throw CException_Operate();
  }
  for (std::size_t i = 0; i < argTypes.size(); ++i) {
    const CScriptType& declared = parameters_[i].value.GetType();
    if (declared.GetKind() != kKindVariant && !CScriptType::IsSame(declared, argTypes[i])) {
      throw CException_Operate();
    }
  }
  return returnType_;
}

void CCompiledBlock::BindCallArguments(CScriptContext& context, const CScriptCommand& call) const {
  CScriptVariableTable& variables = context.GetVariableTable();
  // The level stays open on return for the body to run in; closing it is the caller's part.
  variables.PushLevel();
  variables.ReserveLevel();
  for (const CVariableDecl& parameter : parameters_) {
    variables.Declare(parameter.name, parameter.value);
  }
  for (int i = 0; i < call.GetArgCount(); ++i) {
    const CScriptArg* arg = call.GetArgAt(i);
    bool declared = false;
    // The name is checked against the parameters before the table is asked, so an argument cannot
    // set some other variable that bears its name.
    for (const CVariableDecl& parameter : parameters_) {
      declared = declared || parameter.name == arg->GetName();
    }
    CScriptTypedValue* parameter = declared ? variables.Find(arg->GetName()) : nullptr;
    if (parameter == nullptr) {
      RaiseInternalError(kBlockFileId, 279);
    }
    if (!parameter->TrySet(arg->GetValue())) {
      RaiseInternalError(kBlockFileId, 288);
    }
  }
}

CScriptValue CCompiledBlock::RunFunction(CScriptContext& context, std::span<const CScriptValue> args) const {
  const CScriptNestingGuard nesting(kBlockFileId, kBlockFunctionNestingLine);
  std::vector<CScriptType> argTypes;
  argTypes.reserve(args.size());
  for (const CScriptValue& arg : args) {
    argTypes.push_back(arg.GetType());
  }
  // This comes before the level is opened: a mismatch throws with the table unchanged, and args[i]
  // below is in range for each parameter.
  CheckCallArguments(argTypes);

  CScriptVariableTable& variables = context.GetVariableTable();
  variables.PushLevel();
  CCallLevelGuard level(variables);
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    variables.Declare(parameters_[i].name, CScriptTypedValue(parameters_[i].value.GetType(), args[i]));
  }
  // The body opens its call level first; it takes this one.
  variables.ReserveLevel();

  CScriptValue result = MakeVoidValue();
  std::int32_t index = 0;
  // A function runs to its end at once, so it watches its turns as every other run loop does.
  CInfiniteLoopWatch watch(kBlockFileId, kBlockInfiniteLoopLine);
  while (index >= 0 && static_cast<std::size_t>(index) < statements_.size()) {
    CAction& action = *statements_[static_cast<std::size_t>(index)]->GetAction();
    // Stepped before the action runs, so a jump can overwrite it: the action at 4 sees 5, and the
    // run goes on there unless the jump sets another index.
    ++index;
    if (const auto* returnValue = dynamic_cast<const CReturnValueAction*>(&action)) {
      result = context.Evaluate(returnValue->GetExpression()).GetValue();
      break;
    }
    if (action.GetTypeCode() == kActionFunctionReturn) {
      break;
    }
    // Jumps only change the loop's own index and are not handed to Execute; a target below 0 or
    // past the end ends the run.
    if (const auto* branch = dynamic_cast<const CBranchAction*>(&action)) {
      branch->ComputeJump(context, index);
    } else if (const auto* choice = dynamic_cast<const CSwitchAction*>(&action)) {
      choice->ComputeJump(context, index);
    } else if (const auto* jump = dynamic_cast<const CJumpToIndexAction*>(&action)) {
      jump->ComputeJump(context, index);
    } else {
      context.Execute(action);
    }
    watch.Turn();
  }
  // Closed by hand so that an exception from PopLevel can reach the caller; out of the guard's
  // destructor it would end the program.
  level.Close();

  // A variant function may return a value or none. For an int function, running off the end leaves
  // void and throws; for a void function, returning a value throws.
  const std::int32_t expected = returnType_.GetKind();
  const bool resultVoid = result.GetKind() == kKindVoid;
  const bool fits = expected == kKindVoid      ? resultVoid
                    : expected == kKindVariant ? true
                                               : !resultVoid && CScriptType::IsSame(result.GetType(), returnType_);
  if (!fits) {
    throw CException_Operate();
  }
  return result;
}

void CCompiledBlock::Clear() {
  // The return type stays as it was.
  parameters_.clear();
  statements_.clear();
  localNames_.clear();
}
