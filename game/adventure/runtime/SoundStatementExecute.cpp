// Execute of the sound statements of the game's engine scripts: SoundLoadBGM / SoundLoadSE and PlayVoice.

#include <string>
#include <vector>

#include "action/sound/CSoundPathAction.h"
#include "action/sound/SoundGroupActions.h"
#include "action/sound/SoundModes.h"
#include "app/diagnosis/Diagnosis.h"
#include "game/adventure/actions/SoundStatementActions.h"
#include "game/data/save/CShareData.h"
#include "game/screens/CGameScreen.h"
#include "game/screens/CScreen.h"
#include "game/screens/CharacterVoices.h"
#include "media/CSoundManager.h"
#include "media/channel/CSoundChannel.h"
#include "media/channel/CSoundGroup.h"

void CAdvSoundLoadAction::Execute(IScreenOwner& owner, CNodeBase& /*parent*/) {
  CScreen& screen = owner.GetScreen();
  if (group_ == kGroupBGM && !soundId_.empty()) {
    // The music room lists what the player has heard, with or without a sound device.
    GetShareData().MarkGallerySceneSeen(soundId_);
  }
  if (!SoundAvailable) {
    return;
  }
  CSoundManager* sound = screen.GetSoundManager();
  CSoundGroup* group = sound != nullptr ? sound->GetGroupByCode(group_) : nullptr;
  if (group == nullptr) {
    return;
  }
  const std::string channelName = std::to_string(channel_);
  if (group_ == kGroupBGM) {
    // The same music goes on without a restart.
    const CSoundChannel* playing = group->FindChannel(channelName);
    if (playing != nullptr && playing->IsPlaying() && HoldsFile(*playing, file_)) {
      return;
    }
  }
  CSoundLoadAction load(channelName);
  load.ApplyToGroup(*group);
  CSoundPathAction path(file_, kOverlapAuto, kBufferAuto, 1.0);
  group->ForEachPath(channelName, path);
}

void CPlayVoiceAction::Execute(IScreenOwner& owner, CNodeBase& /*parent*/) {
  CScreen& screen = owner.GetScreen();
  PlayCharacterVoice(screen, dynamic_cast<CGameScreen*>(&screen), std::vector<std::string>{characterId_},
                     std::vector<std::string>{voice_.GetRelativePath()});
}
