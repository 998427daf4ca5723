/*
 * Reads the volume and mute switch of one mixer line. Both readers go through ReadControl, which
 * finds a control on first use, keeps its id and then reads the value afresh on each call. When a
 * reader returns false, the caller's variable is left unchanged.
 */
#include "08-media/device/MixerLine.h"

CMixerLine::CMixerLine(std::unique_ptr<platform::SystemMixer> mixer, std::uint32_t componentType)
    : mixer_(std::move(mixer)), componentType_(componentType) {}

CMixerLine::~CMixerLine() = default;

bool CMixerLine::ReadControl(std::uint32_t controlType, platform::MixerControl& control, std::uint32_t& value) {
  if (mixer_ == nullptr) {
    return false;
  }
  // Looked up once, while the id is unknown.
  if (control.id == kNoControl && !mixer_->FindControl(componentType_, controlType, control)) {
    // Puts the "unknown" mark back whatever the failed search left there, so the next call
    // searches again.
    control.id = kNoControl;
    return false;
  }
  return mixer_->ReadControl(control.id, value);
}

bool CMixerLine::GetVolume(int& percent) {
  std::uint32_t value = 0;
  if (!ReadControl(platform::kMixerControlVolume, volume_, value)) {
    return false;
  }
  // An empty range says nothing (and would divide by zero).
  const std::uint32_t range = volume_.maximum - volume_.minimum;
  if (range == 0) {
    return false;
  }
  // Half the range is added before dividing. With a range of 200 and an offset of 51, (5100 + 100)
  // / 200 gives 26.
  percent = static_cast<int>(((value - volume_.minimum) * 100u + range / 2) / range);
  return true;
}

bool CMixerLine::GetMute(bool& muted) {
  std::uint32_t value = 0;
  if (!ReadControl(platform::kMixerControlMute, mute_, value)) {
    return false;
  }
  muted = value != 0;
  return true;
}
