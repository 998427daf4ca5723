/*
 * Holds the rejection and the argument list loops that the node classes share. The loops differ on
 * a missing node: typing and evaluation reject it, the side effect check passes over it, and
 * AllPresent lets a caller find out before writing any text.
 */
#include "05-script/ExprNodeSupport.h"

#include "02-base/errors/CException.h"

void RejectExpression() { throw CException_Operate(); }

bool AllPresent(const std::vector<CExprNodePtr>& nodes) {
  for (const CExprNodePtr& node : nodes) {
    if (node == nullptr) {
      return false;
    }
  }
  return true;
}

void AppendArgumentList(std::string& out, const std::vector<CExprNodePtr>& args) {
  out += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    AppendSource(out, args[i].get());
  }
  out += ')';
}

std::vector<CScriptType> ArgumentTypes(const std::vector<CExprNodePtr>& args, CExprEnvironment& env) {
  std::vector<CScriptType> types;
  types.reserve(args.size());
  for (const CExprNodePtr& arg : args) {
    types.push_back(RequireOperand(arg).GetResultType(env));
  }
  return types;
}

bool AnyHasSideEffects(const std::vector<CExprNodePtr>& nodes, CExprEnvironment& env) {
  for (const CExprNodePtr& node : nodes) {
    if (node != nullptr && node->HasSideEffects(env)) {
      return true;
    }
  }
  return false;
}

bool EvaluateArguments(const std::vector<CExprNodePtr>& args, CExprEnvironment& env, std::vector<CScriptValue>& out) {
  // Counts what out already holds, since the values are appended to it.
  out.reserve(out.size() + args.size());
  for (const CExprNodePtr& arg : args) {
    CScriptValue value = TakeValue(RequireOperand(arg).Evaluate(env));
    if (value.IsEmpty()) {
      // Values before the empty one stay in out, so after false the caller must not use the list
      // as complete.
      return false;
    }
    out.push_back(std::move(value));
  }
  return true;
}
