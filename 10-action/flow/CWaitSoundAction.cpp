/*
 * Keeps the context stopped while a selected sound channel is busy. Start makes the first poll
 * itself, so a wait on idle channels ends without waiting for a frame; later calls of Step repeat
 * the poll.
 */
#include "10-action/flow/CWaitSoundAction.h"

#include "05-script/CScriptContext.h"
#include "08-media/CSoundManager.h"

void CWaitSoundAction::Start(CScriptContext& context) {
  context_ = &context;
  Step(0);
}

void CWaitSoundAction::Step(std::uint32_t /*ms*/) {
  if (context_ == nullptr) {
    return;
  }
  // Without sound output no channel is busy and the wait ends at once.
  CSoundManager* sound = context_->GetSoundManager();
  if (sound != nullptr && sound->IsAnyPlaying(specification_, kind_)) {
    context_->SetActive(false);
    return;
  }
  context_->CancelWait();
}

void CWaitSoundAction::Cancel() {
  // Lifts the stop a busy poll may have set; before Start there is no context to wake.
  if (context_ != nullptr) {
    context_->SetActive(true);
  }
}

std::uint32_t CWaitSoundAction::GetRestTime() const {
  CSoundManager* sound = context_ != nullptr ? context_->GetSoundManager() : nullptr;
  return sound != nullptr ? sound->MaxRemaining(specification_, kind_) : 0;
}
