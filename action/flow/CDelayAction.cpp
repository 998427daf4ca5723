/*
 * Adds a delay to the handler position's wait, either a fixed number of milliseconds or the result
 * of an expression.
 */
#include "action/flow/CDelayAction.h"

#include "base/errors/ErrorReport.h"
#include "scene/script/CHandlerRef.h"
#include "script/runtime/CScriptContext.h"

namespace {
constexpr int kDelayExprFileId = 20363;
}  // namespace

void CDelayAction::Execute(CHandlerRef& position) const { position.AddWait(milliseconds_); }

void CDelayExprAction::Execute(CScriptContext& context) const {
  CHandlerRef& position = context.GetHandlerRef();
  const CScriptVariable result = context.Evaluate(expression_);
  const CScriptValue& value = result.Value();
  if (value.IsEmpty()) {
    RaiseInternalError(kDelayExprFileId, 58);
  }
  // No conversion is tried: a float result such as 1.5 is an error, not a delay of 1.
  if (value.GetKind() != kKindInt) {
    RaiseInternalError(kDelayExprFileId, 61);
  }
  position.AddWait(value.GetInt());
}
