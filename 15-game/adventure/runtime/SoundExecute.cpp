#include <string>

#include "08-media/CSoundManager.h"
#include "10-action/EasingCurve.h"
#include "10-action/sound/CSoundPathAction.h"
#include "10-action/sound/CSoundSyncPlayAction.h"
#include "10-action/sound/SoundGroupActions.h"
#include "10-action/sound/SoundModes.h"
#include "10-action/sound/SoundTweenActions.h"
#include "15-game/adventure/actions/CAdvSoundAction.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/save/CShareData.h"

namespace {

// Prepares the channel in the group and loads the file into it.
void LoadChannel(CSoundGroup& group, const std::string& channel, const CPath& file) {
  CSoundLoadAction load(channel);
  group.AttachAction(load);
  CSoundPathAction path(file, kOverlapAuto, kBufferAuto, 1.0);
  group.ForEachPath(channel, path);
}

void Play(CSoundGroup& group, const std::string& channel, std::int32_t start, std::int32_t mode, double volume,
          double pan, double frequency) {
  CSoundSyncPlayAction play(volume, pan, frequency, mode, start, false, 0, &easing::Linear);
  group.ForEachPath(channel, play);
}

void Fade(CSoundGroup& group, const std::string& channel, double volume, std::int32_t ms, EasingCurve curve) {
  CSoundVolumeAction fade(volume, false, static_cast<std::uint32_t>(ms), curve);
  group.ForEachPath(channel, fade);
}

}  // namespace

void CAdvSoundAction::Execute(CAdventureView& view) {
  const CAdvSound& sound = GetSound();
  if (sound.group == CSoundGroup::kBGM && !sound.id.empty()) {
    GetShareData().MarkGallerySceneSeen(sound.id);
  }
  if (!IsSoundAvailable()) {
    return;
  }
  CSoundManager* manager = view.GetSoundManager();
  // A code that names no group plays nothing.
  CSoundGroup* group = manager != nullptr ? manager->GetGroupByCode(sound.group) : nullptr;
  if (group == nullptr) {
    return;
  }
  const std::string channel = std::to_string(sound.channel);
  if (sound.group == CSoundGroup::kBGM) {
    // The piece that plays already goes on unchanged.
    const CSoundChannel* playing = group->FindChannel(channel);
    if (playing != nullptr && playing->IsPlaying() && HoldsFile(*playing, sound.file)) {
      return;
    }
  }
  const std::int32_t mode = sound.loop ? kRepeatLoop : kRepeatOnce;
  if (sound.fadeTime != 0 && !view.IsLoadSkip()) {
    // The outgoing sound fades on channel n + 10000. One still fading there from the last cross-fade goes first:
    // moving n onto it would swap the two, bringing the fading sound back to n and leaving the current one
    // playing unfaded.
    const std::string fading = std::to_string(std::int64_t{sound.channel} + kFadeChannelOffset);
    group->DeleteChannel(fading);
    group->SwapChannels(channel, fading);
    Fade(*group, fading, 0.0, sound.fadeTime, &easing::DecSin);
    LoadChannel(*group, channel, sound.file);
    Play(*group, channel, kOverlapRestart, mode, 0.0, sound.pan, sound.frequency);
    Fade(*group, channel, sound.volume, sound.fadeTime, &easing::AccSin);
    return;
  }
  LoadChannel(*group, channel, sound.file);
  Play(*group, channel, kOverlapAuto, mode, sound.volume, sound.pan, sound.frequency);
}
