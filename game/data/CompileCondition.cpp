/*
 * Compiles condition text against the given variable and function scopes. Empty expressions and
 * results that aren't bool raise a syntax error, so a number is not taken as a truth value.
 */
#include "game/data/CompileCondition.h"

#include "base/errors/ErrorReport.h"
#include "game/data/readers/GameDataErrors.h"
#include "script/runtime/CExprEnvironment.h"
#include "script/runtime/CScriptType.h"

CScriptExpr CompileCondition(const std::string& text, CVariableScope* nameScope, CFunctionScope* functionCall) {
  CExprEnvironment env(functionCall, nameScope);
  CScriptExpr expression = CompileExpressionText(env, text);
  if (expression.IsEmpty() || expression.GetResultType().GetKind() != kKindBool) {
    RaiseSintaxError(kDefinitionFileId, 14);
  }
  return expression;
}
