/*
 * Implements the nodes that call functions through the environment, build command values and
 * forward to an already compiled expression. Arguments are attached while a tree is built; later
 * the node is asked for its source text, its static type or its value. A missing argument silences
 * the text, is the rejection once typing or evaluation reaches it, and is skipped by the side
 * effect checks. An argument that evaluates to an empty value ends the call or command with an
 * empty temporary, so neither is made from partial arguments.
 */
#include "05-script/ExprCallNodes.h"

#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptCommand.h"
#include "05-script/ExprNodeSupport.h"

// Function call ---------------------------------------------------------------------------------------------------

CExprCallNode::CExprCallNode(std::string name, std::string qualifier) : name_(std::move(name), std::move(qualifier)) {}

void CExprCallNode::AddArgument(CExprNodePtr argument) {
  // The raw pointer has to be read before the move, which leaves argument null.
  Above(argument.get());
  args_.push_back(std::move(argument));
}

void CExprCallNode::ToSource(std::string& out) const {
  if (!AllPresent(args_)) {
    return;
  }
  if (!name_.qualifier.empty()) {
    out += name_.qualifier;
    out += "::";
  }
  out += name_.name;
  AppendArgumentList(out, args_);
}

CScriptType CExprCallNode::GetResultType(CExprEnvironment& env) const {
  if (name_.name.empty()) {
    RejectExpression();
  }
  const std::vector<CScriptType> argTypes = ArgumentTypes(args_, env);
  return env.GetFunctionType(name_, argTypes);
}

bool CExprCallNode::HasSideEffects(CExprEnvironment& env) const {
  if (AnyHasSideEffects(args_, env)) {
    return true;
  }
  // Stays false if the environment leaves the flag alone, so such a name counts as free of side
  // effects.
  bool sideEffects = false;
  env.HasSideEffects(name_, sideEffects);
  return sideEffects;
}

CScriptVariable CExprCallNode::Evaluate(CExprEnvironment& env) const {
  CCallRecord call(name_.name, name_.qualifier);
  // For f(a, g(), b) where g gives nothing, a and g have run, but neither b nor f does.
  if (!EvaluateArguments(args_, env, call.args)) {
    return MakeTemporary(CScriptValue());
  }
  CScriptValue result;
  env.CallFunction(result, call);
  return MakeTemporary(std::move(result));
}

// Command literal -------------------------------------------------------------------------------------------------

CExprCommandNode::CExprCommandNode(std::string name) : name_(std::move(name)) {}

bool CExprCommandNode::AddArgument(const std::string& name, CExprNodePtr value) {
  // Tested before Above, so a refused duplicate leaves the node as it was.
  if (HasArgument(name)) {
    return false;
  }
  Above(value.get());
  args_.emplace(name, std::move(value));
  return true;
}

void CExprCommandNode::ToSource(std::string& out) const {
  for (const auto& [name, value] : args_) {
    if (value == nullptr) {
      return;
    }
  }
  out += '@';
  out += name_;
  out += '(';
  bool first = true;
  for (const auto& [name, value] : args_) {
    if (!first) {
      out += ',';
    }
    first = false;
    out += name;
    out += '=';
    value->ToSource(out);
  }
  out += ')';
}

CScriptType CExprCommandNode::GetResultType(CExprEnvironment& env) const {
  if (name_.empty()) {
    RejectExpression();
  }
  for (const auto& [name, value] : args_) {
    if (name.empty()) {
      RejectExpression();
    }
    // The type itself is dropped; asking for it makes an ill-typed argument reject the whole
    // literal.
    RequireOperand(value).GetResultType(env);
  }
  return CScriptType(kKindCommand);
}

bool CExprCommandNode::IsConstant() const {
  // A command without arguments passes the loop and is constant.
  for (const auto& [name, value] : args_) {
    if (value == nullptr || !value->IsConstant()) {
      return false;
    }
  }
  return true;
}

bool CExprCommandNode::HasSideEffects(CExprEnvironment& env) const {
  for (const auto& [name, value] : args_) {
    if (value != nullptr && value->HasSideEffects(env)) {
      return true;
    }
  }
  return false;
}

CScriptVariable CExprCommandNode::Evaluate(CExprEnvironment& env) const {
  CScriptCommand command(name_);
  for (const auto& [name, value] : args_) {
    CScriptValue argument = TakeValue(RequireOperand(value).Evaluate(env));
    // The half-filled command is local and goes away here; side effects of the arguments already
    // evaluated remain.
    if (argument.IsEmpty()) {
      return MakeTemporary(CScriptValue());
    }
    command.AddValue(name, argument);
  }
  return MakeTemporary(MakeCommandValue(command));
}

// Expression handle -----------------------------------------------------------------------------------------------

CExprHandleNode::CExprHandleNode(CScriptExpr expression) : expression_(std::move(expression)) {
  // The handle takes over its root's depth unchanged and so adds no level of its own.
  if (expression_.GetRoot() != nullptr) {
    SetDepth(expression_.GetRoot()->GetDepth());
  }
}

// Typing, evaluation and the place methods come through here and reject a handle without a root;
// the other queries test for null themselves.
const CExprNode& CExprHandleNode::Root() const {
  if (expression_.GetRoot() == nullptr) {
    RejectExpression();
  }
  return *expression_.GetRoot();
}

void CExprHandleNode::ToSource(std::string& out) const { AppendSource(out, expression_.GetRoot()); }

CScriptType CExprHandleNode::GetResultType(CExprEnvironment& env) const { return Root().GetResultType(env); }

bool CExprHandleNode::IsConstant() const {
  return expression_.GetRoot() != nullptr && expression_.GetRoot()->IsConstant();
}

bool CExprHandleNode::HasSideEffects(CExprEnvironment& env) const {
  return expression_.GetRoot() != nullptr && expression_.GetRoot()->HasSideEffects(env);
}

CScriptVariable CExprHandleNode::Evaluate(CExprEnvironment& env) const { return Root().Evaluate(env); }
