// Execute of the sound statements of the game's engine scripts: SoundLoadBGM / SoundLoadSE and PlayVoice.

#include <string>
#include <vector>

#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "10-action/sound/CSoundPathAction.h"
#include "10-action/sound/SoundGroupActions.h"
#include "10-action/sound/SoundModes.h"
#include "15-game/adventure/actions/SoundStatementActions.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CScreen.h"
#include "15-game/screens/CharacterVoices.h"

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
