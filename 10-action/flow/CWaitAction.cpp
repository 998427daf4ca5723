/*
 * Runs several conditions as one wait: first the time, then node actions and sounds together, last
 * a key. Check measures what is left and gives the position a wait counter, stops the context when
 * the end cannot be foreseen, or moves on. Step adds up the time and calls Check again once the
 * counter has run out, an end was reported or the polled targets have gone idle. A new time, node
 * target or sound target on a running wait goes through Step with 0 ms.
 */
#include "10-action/flow/CWaitAction.h"

#include <algorithm>

#include "05-script/CScriptContext.h"
#include "08-media/CSoundManager.h"
#include "09-scene/threads/CHandlerRef.h"
#include "10-action/flow/CWaitKeyAction.h"
#include "10-action/flow/DecorWaitTarget.h"

namespace {

std::uint32_t SoundRest(CScriptContext& context, const std::string& channelSpec, std::int32_t kind) {
  CSoundManager* sound = context.GetSoundManager();
  return sound != nullptr ? sound->MaxRemaining(channelSpec, kind) : 0;
}

bool IsSoundBusy(CScriptContext& context, const std::string& channelSpec, std::int32_t kind) {
  CSoundManager* sound = context.GetSoundManager();
  return sound != nullptr && sound->IsAnyPlaying(channelSpec, kind);
}

// A rest time added to the program counter's wait; the counter holds at most the largest int.
std::int32_t AsWait(std::uint32_t ms) { return static_cast<std::int32_t>(std::min<std::uint32_t>(ms, INT32_MAX)); }

}  // namespace

std::string CWaitAction::DescribeFields() const {
  std::string text = hasTime_ ? "time=" + std::to_string(time_) : "time=-";
  text += hasDecor_ ? " decor=" + decor_.ToDebugString() + ":" + std::to_string(decorKind_) : " decor=-";
  text += hasSound_ ? " sound=\"" + sound_ + "\":" + std::to_string(soundKind_) : " sound=-";
  return waitForKey_ ? text + " key" : text;
}

void CWaitAction::SetTime(std::uint32_t ms) {
  hasTime_ = ms != 0;
  time_ = ms;
  Restep();
}

void CWaitAction::SetTarget(const CScriptValue& target, std::int32_t kind) {
  hasDecor_ = (target.GetKind() == kKindString && !target.GetString().empty()) || target.GetKind() == kKindDecor;
  decor_ = hasDecor_ ? target : CScriptValue();
  decorKind_ = kind;
  Restep();
}

void CWaitAction::SetNameTarget(const std::string& channelSpec, std::int32_t kind) {
  hasSound_ = !channelSpec.empty();
  sound_ = channelSpec;
  soundKind_ = kind;
  Restep();
}

void CWaitAction::ClearNameTarget() {
  hasSound_ = false;
  Restep();
}

// Before Start context_ is still null, so a setter then only stores its value.
void CWaitAction::Restep() {
  if (active_) {
    Step(0);
  }
}

void CWaitAction::Start(CScriptContext& context) {
  context_ = &context;
  active_ = true;
  finished_ = false;
  elapsed_ = 0;
  Check();
}

void CWaitAction::Check() {
  finished_ = false;
  CHandlerRef& position = context_->GetHandlerRef();
  // Nodes and sounds are not measured until the time is over: with a time of 500 and 200 elapsed,
  // the wait is 300.
  if (hasTime_ && elapsed_ < time_) {
    position.AddWait(AsWait(time_ - elapsed_));
    return;
  }
  const std::uint32_t decorRest = hasDecor_ ? GetDecorRestTime(*context_, decor_, decorKind_) : 0;
  const std::uint32_t soundRest = hasSound_ ? SoundRest(*context_, sound_, soundKind_) : 0;
  // An endless rest cannot be put in a counter, so the context stops and Step polls the targets
  // instead.
  if (decorRest == kEndless || soundRest == kEndless) {
    context_->SetActive(false);
    return;
  }
  // Both conditions run side by side, so the longer one counts: rests of 300 and 800 wait 800, not
  // 1100.
  const std::uint32_t rest = std::max(decorRest, soundRest);
  if (rest > 0) {
    position.AddWait(AsWait(rest));
    return;
  }
  if (waitForKey_) {
    // The key wait takes this waiter's place.
    CWaitKeyAction key(-1);
    context_->Execute(key);
    return;
  }
  context_->CancelWait();
}

void CWaitAction::Step(std::uint32_t ms) {
  if (!active_) {
    return;
  }
  elapsed_ += ms;
  CHandlerRef& position = context_->GetHandlerRef();
  if (context_->IsRunning()) {
    if (position.GetWaitCounter() > 0) {
      if (!finished_) {
        return;
      }
      context_->SetActive(true);
    }
    Check();
    return;
  }
  // Reached only with the context stopped. Once nothing is busy, Check still measures again, since
  // a time or key condition may remain.
  if ((hasDecor_ && IsDecorActing(*context_, decor_, decorKind_)) ||
      (hasSound_ && IsSoundBusy(*context_, sound_, soundKind_))) {
    return;
  }
  context_->SetActive(true);
  Check();
}

// Only marks that a look is due; Check clears the mark and measures the target itself. Kind 1
// accepts an end on any channel.
void CWaitAction::OnActionFinished(CNodeBase* /*node*/, int channel) {
  if (decorKind_ == 1 || decorKind_ == channel) {
    finished_ = true;
  }
}

void CWaitAction::Cancel() {
  if (context_ != nullptr) {
    context_->SetActive(true);
  }
  active_ = false;
}

std::uint32_t CWaitAction::GetRestTime() const {
  std::uint32_t rest = hasTime_ && elapsed_ < time_ ? time_ - elapsed_ : 0;
  if (hasSound_ && context_ != nullptr) {
    rest = std::max(rest, SoundRest(*context_, sound_, soundKind_));
  }
  return rest;
}
