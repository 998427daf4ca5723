/*
 * Opens a ready interval on the context with an evaluated time and closes it again in the second
 * action. The time must already be an int, since it is not converted.
 */
#include "10-action/flow/CReadyAction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"

namespace {
constexpr int kReadyFileId = 20311;
}  // namespace

void CReadyAction::Execute(CScriptContext& context) const {
  const CScriptVariable result = context.Evaluate(time_);
  if (result.Value().GetKind() != kKindInt) {
    RaiseInternalError(kReadyFileId, 56);
  }
  context.BeginReady(result.Value().GetInt());
}

void CReadyWaitAction::Execute(CScriptContext& context) const { context.EndReady(); }
