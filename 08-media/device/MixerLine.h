#pragma once

#include <cstdint>
#include <memory>

#include "01-platform/SystemMixer.h"

// One line of the system mixer (the speakers or the wave output) as the start-up diagnosis reads it: the volume in
// percent and the mute switch. Both readers give false on any mixer failure, and always when there is no mixer.
class CMixerLine {
 public:
  // The component type names the line (platform::kMixerLineSpeakers, kMixerLineWaveOut); the mixer may be null.
  CMixerLine(std::unique_ptr<platform::SystemMixer> mixer, std::uint32_t componentType);
  virtual ~CMixerLine();
  CMixerLine(const CMixerLine&) = delete;
  CMixerLine& operator=(const CMixerLine&) = delete;

  // ((value - minimum) x 100 + range / 2) / range in unsigned arithmetic: rounded to the nearest percent.
  bool GetVolume(int& percent);
  bool GetMute(bool& muted);

 private:
  static constexpr std::uint32_t kNoControl = 0xFFFFFFFF;

  // Finds the control of the type on the line (once) and reads its value.
  bool ReadControl(std::uint32_t controlType, platform::MixerControl& control, std::uint32_t& value);

  std::unique_ptr<platform::SystemMixer> mixer_;
  std::uint32_t componentType_;
  platform::MixerControl volume_{kNoControl, 0, 0};
  platform::MixerControl mute_{kNoControl, 0, 0};
};
