/*
 * Turns a channel's factors, mute flag and timed actions into calls on the buffer of its sound.
 * The setters store a clamped value and go on to the buffer only when it changed; the four volume
 * factors meet in ApplyVolumeThrough. StepActions moves the running actions on by the time passed
 * and drops the finished ones. The state shared with the game clock is set by StartSync, and
 * CheckMarked must run wherever the sound stops or is replaced, or the clock would go on following
 * this channel.
 */
#include "08-media/channel/CSoundChannel.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameClock.h"
#include "08-media/SoundError.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/channel/ISoundAction.h"
#include "08-media/channel/SoundLaws.h"

namespace {

constexpr int kSoundChannelFileId = 20572;
constexpr double kSilentFactor = 0.00001;
// Slots in stepping order.
constexpr int kSlotCategories[] = {kSoundCategoryPlay, kSoundCategoryVolume, kSoundCategoryPan,
                                   kSoundCategoryFrequency};

int SlotIndex(int category) {
  switch (category) {
    case kSoundCategoryPlay:
      return 0;
    case kSoundCategoryVolume:
      return 1;
    case kSoundCategoryPan:
      return 2;
    case kSoundCategoryFrequency:
      return 3;
    default:
      return -1;
  }
}

// Stores value into field unless equal; true when it changed.
bool Store(double& field, double value) {
  if (field == value) {
    return false;
  }
  field = value;
  return true;
}

}  // namespace

CSoundChannel::CSoundChannel() = default;

// Unload asks the group for its path while a synchronised sound is marked, so the group must
// outlive its channels.
CSoundChannel::~CSoundChannel() { Unload(); }

// The category must have a slot: SlotIndex gives -1 for others, which would index outside the
// array, so AttachAction checks first.
std::unique_ptr<ISoundAction>& CSoundChannel::Slot(int category) { return actions_[SlotIndex(category)]; }

ISoundAction* CSoundChannel::GetAction(int category) const {
  const int index = SlotIndex(category);
  return index >= 0 ? actions_[index].get() : nullptr;
}

// Channel "c" in group "a" gives "a/c"; directly in the root, whose path is empty, it gives "/c".
std::string CSoundChannel::GetFullPath() const { return (group_ != nullptr ? group_->GetPath() : "") + "/" + name_; }

// When the file is reused, the running actions, load volume, fade factor and start position stay
// as they are; a fresh load drops or resets them all. The mute flag and the group factor survive
// both ways.
int CSoundChannel::Load(const CPath& path, bool forceStatic) {
  // A file that is loaded already; a failed load is tried again.
  if (sound_.IsLoaded() && path.Equals(sound_.GetPath())) {
    CSoundBuffer& buffer = GetBuffer();
    bool reset = false;
    if (!sound_.IsStreaming()) {
      buffer.Stop();
      reset = true;
    } else if (!buffer.IsPlaying() && buffer.IsRewound()) {
      reset = true;
    }
    if (reset) {
      playing_ = false;
      CheckMarked();
      SetVolume(1.0);
      SetPan(0.0);
      SetFrequency(1.0);
      return CSound::kLoaded;
    }
  }
  Unload();
  volume_ = 1;
  playing_ = false;
  startPosition_ = 0;
  pan_ = 0;
  frequency_ = 1;
  loadVolume_ = 1;
  fadeFactor_ = 1;
  CheckMarked();
  const int result = sound_.Load(path, forceStatic, true);
  // The factors were reset without touching a buffer, so the volume and mute state are brought to
  // the new one here.
  ApplyVolume();
  return result;
}

void CSoundChannel::Unload() {
  GetBuffer().Stop();
  playing_ = false;
  CheckMarked();
  for (auto& action : actions_) {
    action.reset();
  }
  CheckMarked();
  sound_.Unload();
}

// Play looks at the channel's own flag, not at the buffer: after a sound has run out, a further
// Play does nothing until Stop, Load, Unload or SetPlaying clears the flag.
void CSoundChannel::Play(bool sync) {
  sync = sync && GetSystemConfig().IsSyncable;
  if (playing_) {
    return;
  }
  playing_ = true;
  CSoundBuffer& buffer = GetBuffer();
  if (sync) {
    if (buffer.GetLength() < CSound::kStreamingThresholdMs) {
      RaiseSoundError(kSoundChannelFileId, 242, 0);
    }
    StartSync();
  } else {
    // A plain play of the channel that was synchronised before ends that state.
    CheckMarked();
  }
  if (group_ != nullptr) {
    if (ISoundUseHook* hook = group_->GetUseHook()) {
      hook->OnSoundUsed(sound_.GetPath());
    }
  }
  if (startPosition_ != 0) {
    buffer.PlayFrom(static_cast<std::uint32_t>(startPosition_));
  } else {
    buffer.Play();
  }
  // A start position serves one play only; the next one begins at the start again.
  startPosition_ = 0;
}

void CSoundChannel::Stop() {
  GetBuffer().Stop();
  playing_ = false;
  CheckMarked();
}

int CSoundChannel::SetVolume(double volume) { return Store(volume_, std::clamp(volume, 0.0, 1.0)) ? ApplyVolume() : 0; }

int CSoundChannel::SetLoadVolume(double volume) {
  return Store(loadVolume_, std::clamp(volume, 0.0, 1.0)) ? ApplyVolume() : 0;
}

int CSoundChannel::SetFadeFactor(double factor) {
  return Store(fadeFactor_, std::clamp(factor, 0.0, 1.0)) ? ApplyVolume() : 0;
}

int CSoundChannel::SetGroupFactor(double factor) {
  return Store(groupFactor_, std::clamp(factor, 0.0, 1.0)) ? ApplyVolume() : 0;
}

int CSoundChannel::SetPan(double pan) {
  if (!Store(pan_, std::clamp(pan, -1.0, 1.0))) {
    return 0;
  }
  return static_cast<int>(GetBuffer().SetPan(PanToDirectSoundPan(pan_)));
}

// With a factor of 0.5 a 44100 Hz source is played at 22050 Hz. The factor is stored before the
// source is looked up, so it is kept even when -1 is returned.
int CSoundChannel::SetFrequency(double factor) {
  if (!Store(frequency_, std::clamp(factor, 0.0, 1.0))) {
    return 0;
  }
  const CAudioSource* source = sound_.GetSource();
  if (source == nullptr || source->GetFormat().samplesPerSec == 0) {
    return -1;
  }
  const double hz = frequency_ * source->GetFormat().samplesPerSec;
  return static_cast<int>(GetBuffer().SetFrequency(hz > 0 ? static_cast<std::uint32_t>(hz) : 0));
}

int CSoundChannel::ApplyVolume() { return ApplyVolumeThrough(false); }

int CSoundChannel::ApplyMuteNow(bool mute) {
  mute_ = mute;
  return ApplyVolumeThrough(true);
}

// Factors of 0.5, 1, 0.5 and 1 give a product of 0.25, which is converted to the device's scale. A
// product of 0.00001 or less skips the conversion and counts as silent. The channel's mute alone
// leaves the level as computed, so the buffer already has the right volume when the mute ends.
int CSoundChannel::ApplyVolumeThrough(bool restartingMute) {
  const double product = volume_ * loadVolume_ * fadeFactor_ * groupFactor_;
  int decibels = platform::kVolumeMin;
  bool silent = true;
  if (product > kSilentFactor) {
    decibels = FactorToDirectSoundVolume(product);
    silent = decibels == platform::kVolumeMin || mute_;
  }
  sound_.SetMute(silent);
  CSoundBuffer& buffer = GetBuffer();
  if (restartingMute) {
    buffer.SetMuteRestart(silent);
  } else {
    buffer.SetMute(silent);
  }
  return static_cast<int>(buffer.SetVolume(decibels));
}

void CSoundChannel::AttachAction(ISoundAction& action) {
  const int category = action.GetSoundCategory();
  if (category == kSoundCategoryInstant) {
    // May delete this channel (SoundClear): nothing follows.
    action.ApplyToChannel(*this);
    return;
  }
  if (SlotIndex(category) < 0) {
    return;
  }
  // The channel keeps its own copy, so the caller's action may serve many targets. The step of 0
  // ms applies the starting state at once, and an action that is already finished by then is not
  // kept.
  std::unique_ptr<ISoundAction>& slot = Slot(category);
  slot.reset();
  slot = action.CopySoundAction();
  slot->BeginOnChannel(*this);
  if (!slot->StepOnChannel(*this, 0)) {
    slot.reset();
  }
}

void CSoundChannel::StepActions(std::uint32_t ms) {
  for (int category : kSlotCategories) {
    std::unique_ptr<ISoundAction>& slot = Slot(category);
    if (slot != nullptr && !slot->StepOnChannel(*this, ms)) {
      slot.reset();
    }
  }
}

bool CSoundChannel::IsActive(int kind) const {
  switch (kind) {
    case kSoundActivityAll:
      // A running action of the play category does not count here; only the buffer's own playing
      // does.
      return GetBuffer().IsPlaying() || GetAction(kSoundCategoryVolume) != nullptr ||
             GetAction(kSoundCategoryPan) != nullptr || GetAction(kSoundCategoryFrequency) != nullptr;
    case kSoundActivityPlay:
      return GetBuffer().IsPlaying();
    case kSoundActivityVolume:
      return GetAction(kSoundCategoryVolume) != nullptr;
    case kSoundActivityPan:
      return GetAction(kSoundCategoryPan) != nullptr;
    case kSoundActivityFrequency:
      return GetAction(kSoundCategoryFrequency) != nullptr;
    default:
      RaiseInternalError(kSoundChannelFileId, 554);
  }
}

std::uint32_t CSoundChannel::GetRemaining(int kind) const {
  auto rest = [this](int category) {
    const ISoundAction* action = GetAction(category);
    return action != nullptr ? action->GetRestTime() : 0u;
  };
  switch (kind) {
    case kSoundActivityAll:
      if (GetBuffer().IsPlaying()) {
        return kSoundOpenEnded;
      }
      // Rests of 300, 0 and 1200 ms give 1200: the channel is done when its longest action is.
      return std::max({rest(kSoundCategoryVolume), rest(kSoundCategoryPan), rest(kSoundCategoryFrequency)});
    case kSoundActivityPlay:
      return GetBuffer().IsPlaying() ? kSoundOpenEnded : 0;
    case kSoundActivityVolume:
      return rest(kSoundCategoryVolume);
    case kSoundActivityPan:
      return rest(kSoundCategoryPan);
    case kSoundActivityFrequency:
      return rest(kSoundCategoryFrequency);
    default:
      RaiseInternalError(kSoundChannelFileId, 604);
  }
}

void CSoundChannel::StartSync() {
  if (group_ == nullptr) {
    return;
  }
  // Without skipping, a muted buffer plays on silently, so the sound that drives the clock is not
  // left out while muted.
  GetBuffer().SetSkipWhenMuted(false);
  CGameTimeFlags& flags = GetGameTimeFlags();
  flags.soundSync = true;
  flags.syncChannel = GetFullPath();
  flags.lastSoundPosition = 0;
}

// The synchronised channel is known by its full path alone, so a stop on any other channel leaves
// the clock's state untouched.
void CSoundChannel::CheckMarked() {
  CGameTimeFlags& flags = GetGameTimeFlags();
  if (group_ == nullptr || !flags.soundSync || GetFullPath() != flags.syncChannel) {
    return;
  }
  flags.soundSync = false;
  GetBuffer().SetSkipWhenMuted(true);
}
