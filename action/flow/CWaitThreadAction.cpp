/*
 * Holds a context while a named thread matching the wildcard pattern is busy. The rest time is
 * either endless or 0, so Step suspends the context or cancels the wait, with no countdown of its
 * own.
 */
#include "action/flow/CWaitThreadAction.h"

#include "base/misc/NamePath.h"
#include "scene/script/CHandlerRef.h"
#include "scene/script/CNodeUpdateList.h"
#include "script/runtime/CScriptContext.h"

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
  for (const auto& [name, thread] : threads->GetNamed()) {
    // One busy match is enough; idle matches and a pattern that matches nothing give 0.
    if (MatchWildcard(pattern_, name) && !thread->IsIdle()) {
      return kEndless;
    }
  }
  return 0;
}

void CWaitThreadAction::Step(std::uint32_t /*ms*/) {
  if (context_ == nullptr) {
    return;
  }
  CHandlerRef& position = context_->GetHandlerRef();
  if (context_->IsRunning()) {
    if (position.GetWaitCounter() > 0) {
      if (!finished_) {
        return;
      }
      position.ClearWait();
    }
  } else {
    // While suspended, the threads are polled on each step; the context is made active again
    // before its wait is cancelled.
    if (GetRestTime() != 0) {
      return;
    }
    context_->SetActive(true);
  }
  finished_ = false;
  if (GetRestTime() != 0) {
    context_->SetActive(false);
  } else {
    context_->CancelWait();
  }
}
