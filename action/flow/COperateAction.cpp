/*
 * Evaluates an expression for its effects and drops the result; an empty result is still an
 * internal error.
 */
#include "action/flow/COperateAction.h"

#include "base/errors/ErrorReport.h"
#include "script/runtime/CScriptContext.h"

namespace {
constexpr int kOperateFileId = 20339;
}  // namespace

void COperateAction::Execute(CScriptContext& context) const {
  const CScriptVariable result = context.Evaluate(expression_);
  if (result.Value().IsEmpty()) {
    RaiseInternalError(kOperateFileId, 41);
  }
}
