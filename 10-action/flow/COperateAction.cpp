/*
 * Evaluates the expression and discards its value, but the expression must yield one: an empty
 * result is an internal error.
 */
#include "10-action/flow/COperateAction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"

namespace {
constexpr int kOperateFileId = 20339;
}  // namespace

void COperateAction::Execute(CScriptContext& context) const {
  const CScriptVariable result = context.Evaluate(expression_);
  if (result.Value().IsEmpty()) {
    RaiseInternalError(kOperateFileId, 41);
  }
}
