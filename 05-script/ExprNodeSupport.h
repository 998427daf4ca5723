#pragma once

#include <string>
#include <vector>

#include "05-script/CExprNode.h"

// What the node classes share: the rejection they throw, operand checks and argument lists.

// CException_Operate with an empty message.
[[noreturn]] void RejectExpression();

// The operand, or the rejection when it is missing.
inline const CExprNode& RequireOperand(const CExprNodePtr& node) {
  if (node == nullptr) {
    RejectExpression();
  }
  return *node;
}

bool AllPresent(const std::vector<CExprNodePtr>& nodes);
// "(" sources joined by "," ")".
void AppendArgumentList(std::string& out, const std::vector<CExprNodePtr>& args);
// The static types in order; a missing argument is the rejection.
std::vector<CScriptType> ArgumentTypes(const std::vector<CExprNodePtr>& args, CExprEnvironment& env);
bool AnyHasSideEffects(const std::vector<CExprNodePtr>& nodes, CExprEnvironment& env);
// Appends the argument values in order; stops with false at the first empty value (a call that gave nothing).
bool EvaluateArguments(const std::vector<CExprNodePtr>& args, CExprEnvironment& env, std::vector<CScriptValue>& out);
