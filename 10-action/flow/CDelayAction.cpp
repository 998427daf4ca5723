/*
 * Both waits end in AddWait on a handler position, one with its stored constant, the other with an
 * int evaluated on the context.
 */
#include "10-action/flow/CDelayAction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"
#include "09-scene/threads/CHandlerRef.h"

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
  // The value is not converted: a float result is an internal error, not a rounded time.
  if (value.GetKind() != kKindInt) {
    RaiseInternalError(kDelayExprFileId, 61);
  }
  position.AddWait(value.GetInt());
}
