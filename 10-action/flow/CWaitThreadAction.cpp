/*
 * Holds its context while a named thread matching the pattern is busy. The rest is either endless
 * or 0, so StepHeldWait adds no wait counter here: it stops the context and polls until the scan
 * finds none.
 */
#include "10-action/flow/CWaitThreadAction.h"

#include "02-base/misc/NamePath.h"
#include "05-script/CScriptContext.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "10-action/flow/HeldWaitStep.h"

void CWaitThreadAction::Start(CScriptContext& context) {
  if (pattern_.empty()) {
    context.CancelWait();
    return;
  }
  context_ = &context;
  finished_ = false;
  Step(0);
}

std::uint32_t CWaitThreadAction::GetRestTime() const {
  CNodeUpdateList* threads = context_ != nullptr ? context_->GetThreadList() : nullptr;
  if (threads == nullptr) {
    return 0;
  }
  // One busy match settles it, as nothing here tells how long a thread will run.
  for (const auto& [name, thread] : threads->GetNamed()) {
    if (MatchWildcard(pattern_, name) && !thread->IsIdle()) {
      return kEndless;
    }
  }
  return 0;
}

void CWaitThreadAction::Step(std::uint32_t /*ms*/) {
  if (context_ != nullptr) {
    StepHeldWait(
        *context_, finished_, [this] { return GetRestTime() != 0; }, [this] { return GetRestTime(); });
  }
}
