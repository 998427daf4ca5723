/*
 * Holds its context until the timed actions of its target have ended. Step leaves the waiting to
 * StepHeldWait and supplies two questions: whether the target still acts, and how much rest it
 * has. A reported end sets finished_, which lets the next step measure again before the counter
 * runs out.
 */
#include "10-action/flow/CWaitDecorAction.h"

#include "05-script/CScriptContext.h"
#include "05-script/CVariableScope.h"
#include "10-action/flow/DecorWaitTarget.h"
#include "10-action/flow/HeldWaitStep.h"

void CWaitDecorAction::Start(CScriptContext& context) {
  // System screens (language level below 700) do not wait on an empty target.
  auto* scope = dynamic_cast<CVariableScope*>(&context);
  if (scope != nullptr && scope->GetCompileLevel() < 700 && target_.GetKind() == kKindString &&
      target_.GetString().empty()) {
    context.CancelWait();
    return;
  }
  context_ = &context;
  finished_ = false;
  Step(0);
}

void CWaitDecorAction::Step(std::uint32_t /*ms*/) {
  if (context_ != nullptr) {
    StepHeldWait(
        *context_, finished_, [this] { return IsDecorActing(*context_, target_, kind_); },
        [this] { return GetDecorRestTime(*context_, target_, kind_); });
  }
}

void CWaitDecorAction::OnActionFinished(CNodeBase* /*node*/, int channel) {
  // With kind 2 an end on channel 3 is ignored; kind 1 takes both.
  if (kind_ == 1 || kind_ == channel) {
    finished_ = true;
  }
}

std::uint32_t CWaitDecorAction::GetRestTime() const {
  return context_ != nullptr ? GetDecorRestTime(*context_, target_, kind_) : 0;
}
