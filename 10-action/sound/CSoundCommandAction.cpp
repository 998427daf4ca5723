/*
 * Passes a sound action from a script statement to the sound manager, which finds its receivers by
 * the specification string. The statement owns the action and lends it by reference. Unsync works
 * on the shared game time flags instead of an inner action.
 */
#include "10-action/sound/CSoundCommandAction.h"

#include "05-script/CScriptContext.h"
#include "07-app/game/GameClock.h"
#include "08-media/CSoundManager.h"
#include "10-action/sound/CSoundHandlerAction.h"
#include "10-action/sound/CSoundPathAction.h"

std::string CSoundCommandAction::DescribeFields() const {
  const std::string inner = action_->DescribeFields();
  return "\"" + specification_ + "\" " + std::to_string(action_->GetTypeCode()) + (inner.empty() ? "" : " " + inner);
}

void CSoundCommandAction::Execute(CScriptContext& context) const {
  CSoundManager* manager = context.GetSoundManager();
  if (manager != nullptr) {
    manager->AttachActionBySpec(specification_, *action_);
  }
}

std::unique_ptr<CAction> CSoundCommandAction::MakeLoadingCopy() const {
  const auto* load = dynamic_cast<const CSoundPathAction*>(action_.get());
  if (load == nullptr) {
    return nullptr;
  }
  return std::make_unique<CSoundCommandAction>(specification_, load->MakeHandlerAction());
}

void CSoundUnsyncAction::Execute(CScriptContext& context) const {
  CGameTimeFlags& flags = GetGameTimeFlags();
  if (!flags.soundSync) {
    return;
  }
  // The flag is cleared before the manager and channel are looked up, so the synchronised clock
  // ends even when neither exists.
  flags.soundSync = false;
  CSoundManager* manager = context.GetSoundManager();
  if (CSoundChannel* channel = manager != nullptr ? manager->FindChannelBySpec(flags.syncChannel) : nullptr) {
    channel->GetBuffer().SetSkipWhenMuted(true);
  }
}
