/*
 * Evaluates a condition and, when it is false, moves execution on by an offset, either through the
 * context's handler or on an index held by the caller. Both ways share IsFalse, whose flag selects
 * the kind of error.
 */
#include "10-action/flow/CBranchAction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"
#include "09-scene/threads/CHandlerRef.h"

namespace {
constexpr int kBranchFileId = 20327;
}  // namespace

bool CBranchAction::IsFalse(CScriptContext& context, bool sintax) const {
  const CScriptVariable result = context.Evaluate(condition_);
  const CScriptValue& value = result.Value();
  // Numbers are not converted: a condition of 0 fails with 59.
  const int failure = value.IsEmpty() ? 58 : value.GetKind() != kKindBool ? 59 : 0;
  if (failure != 0) {
    if (sintax) {
      RaiseSintaxError(kBranchFileId, failure);
    }
    RaiseInternalError(kBranchFileId, failure);
  }
  return !value.GetBool();
}

void CBranchAction::Execute(CScriptContext& context) const {
  if (IsFalse(context, false)) {
    context.GetHandlerRef().Jump(offset_, true);
  }
}

void CBranchAction::ComputeJump(CScriptContext& context, std::int32_t& index) const {
  if (IsFalse(context, true)) {
    index += offset_;
  }
}
