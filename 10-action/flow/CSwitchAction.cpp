/*
 * Turns the selector's value into a statement offset and applies it either to the running script's
 * position or to an index the caller holds. Both routes share one lookup, so equal cases are
 * settled the same way: the one added first wins.
 */
#include "10-action/flow/CSwitchAction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"
#include "09-scene/threads/CHandlerRef.h"

namespace {
constexpr int kSwitchFileId = 20331;
}  // namespace

std::int32_t CSwitchAction::ChooseOffset(CScriptContext& context) const {
  const CScriptVariable result = context.Evaluate(selector_);
  const CScriptValue& value = result.Value();
  if (value.IsEmpty()) {
    RaiseInternalError(kSwitchFileId, 72);
  }
  for (const auto& [caseValue, offset] : cases_) {
    if (caseValue.IsEqual(value)) {
      return offset;
    }
  }
  return defaultOffset_;
}

void CSwitchAction::Execute(CScriptContext& context) const {
  context.GetHandlerRef().Jump(ChooseOffset(context), true);
}

void CSwitchAction::ComputeJump(CScriptContext& context, std::int32_t& index) const {
  // Added as unsigned because signed overflow would be undefined; a negative offset still works,
  // as index 10 with offset -1 gives 9.
  index =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + static_cast<std::uint32_t>(ChooseOffset(context)));
}

std::string CSwitchAction::DescribeFields() const {
  std::string text = selector_.ToString();
  for (const auto& [value, offset] : cases_) {
    text += " case " + value.ToDebugString() + ":" + std::to_string(offset);
  }
  return text + " default:" + std::to_string(defaultOffset_);
}
