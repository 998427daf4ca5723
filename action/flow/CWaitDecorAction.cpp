/*
 * Holds a context until the target's action of the given kind is over. Start binds the context and
 * Step then picks one of three states from the rest time: suspended, counting down, or wait
 * cancelled.
 */
#include "action/flow/CWaitDecorAction.h"

#include <algorithm>

#include "action/flow/DecorWaitTarget.h"
#include "scene/script/CHandlerRef.h"
#include "script/runtime/CScriptContext.h"
#include "script/runtime/CVariableScope.h"

void CWaitDecorAction::Start(CScriptContext& context) {
  // System screens (language level below 700) do not wait on an empty target.
  const auto* scope = dynamic_cast<CVariableScope*>(&context);
  if (scope != nullptr && const_cast<CVariableScope*>(scope)->GetCompileLevel() < 700 &&
      target_.GetKind() == kKindString && target_.GetString().empty()) {
    context.CancelWait();
    return;
  }
  context_ = &context;
  finished_ = false;
  Step(0);
}

void CWaitDecorAction::Step(std::uint32_t /*ms*/) {
  if (context_ == nullptr) {
    return;
  }
  CHandlerRef& position = context_->GetHandlerRef();
  if (context_->IsRunning()) {
    if (position.GetWaitCounter() > 0) {
      // A finish notice cuts the countdown short; the leftover wait is cleared so that the rest
      // time is judged afresh.
      if (!finished_) {
        return;
      }
      position.ClearWait();
    }
  } else {
    // A context suspended by an endless action is polled here until the target stops acting.
    if (IsDecorActing(*context_, target_, kind_)) {
      return;
    }
    context_->SetActive(true);
  }
  finished_ = false;
  const std::uint32_t rest = GetDecorRestTime(*context_, target_, kind_);
  if (rest == kEndless) {
    context_->SetActive(false);
  } else if (rest > 0) {
    // Capped because the wait is signed: 3000000000 ms becomes 2147483647 instead of a negative
    // number.
    position.AddWait(static_cast<std::int32_t>(std::min<std::uint32_t>(rest, INT32_MAX)));
  } else {
    context_->CancelWait();
  }
}

void CWaitDecorAction::OnActionFinished(CNodeBase* /*node*/, int channel) {
  // Kind 1 reacts to a finish on any channel, other kinds to their own channel only.
  if (kind_ == 1 || kind_ == channel) {
    finished_ = true;
  }
}

std::uint32_t CWaitDecorAction::GetRestTime() const {
  return context_ != nullptr ? GetDecorRestTime(*context_, target_, kind_) : 0;
}
