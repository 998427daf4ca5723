/*
 * Compiles a condition's text and returns the expression only if it yields a bool.
 */
#include "15-game/data/CompileCondition.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptType.h"
#include "15-game/data/readers/GameDataErrors.h"

CScriptExpr CompileCondition(const std::string& text, CVariableScope* nameScope, CFunctionScope* functionCall) {
  CExprEnvironment env(functionCall, nameScope);
  CScriptExpr expression = CompileExpressionText(env, text);
  // The emptiness test comes first, so the type is asked only of an expression that has a node.
  if (expression.IsEmpty() || expression.GetResultType().GetKind() != kKindBool) {
    RaiseSintaxError(kDefinitionFileId, 14);
  }
  return expression;
}
