/*
 * Reads volume and mute from one mixer line, looking up each control on first use and keeping its
 * id for later calls.
 */
#include "media/device/MixerLine.h"

CMixerLine::CMixerLine(std::unique_ptr<platform::SystemMixer> mixer, std::uint32_t componentType)
    : mixer_(std::move(mixer)), componentType_(componentType) {}

CMixerLine::~CMixerLine() = default;

bool CMixerLine::GetVolume(int& percent) {
  if (mixer_ == nullptr) {
    return false;
  }
  // A failed lookup leaves kNoControl in place, so the next call tries again. The range is cached
  // with the id.
  if (volumeControl_ == kNoControl) {
    platform::MixerControl control;
    if (!mixer_->FindControl(componentType_, platform::kMixerControlVolume, control)) {
      return false;
    }
    volumeControl_ = control.id;
    volumeMinimum_ = control.minimum;
    volumeMaximum_ = control.maximum;
  }
  std::uint32_t value = 0;
  // An empty range says nothing (and would divide by zero).
  const std::uint32_t range = volumeMaximum_ - volumeMinimum_;
  if (range == 0 || !mixer_->ReadControl(volumeControl_, value)) {
    return false;
  }
  // With minimum 0, maximum 200 and value 33, (3300 + 100) / 200 gives 17, rounding 16.5 up.
  percent = static_cast<int>(((value - volumeMinimum_) * 100u + range / 2) / range);
  return true;
}

bool CMixerLine::GetMute(bool& muted) {
  if (mixer_ == nullptr) {
    return false;
  }
  if (muteControl_ == kNoControl) {
    platform::MixerControl control;
    if (!mixer_->FindControl(componentType_, platform::kMixerControlMute, control)) {
      return false;
    }
    muteControl_ = control.id;
  }
  std::uint32_t value = 0;
  if (!mixer_->ReadControl(muteControl_, value)) {
    return false;
  }
  muted = value != 0;
  return true;
}
