#pragma once

#include <cstdint>
#include <memory>

#include "platform/SystemMixer.h"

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

  std::unique_ptr<platform::SystemMixer> mixer_;
  std::uint32_t componentType_;
  std::uint32_t volumeMinimum_ = 0;
  std::uint32_t volumeMaximum_ = 0;
  std::uint32_t volumeControl_ = kNoControl;
  std::uint32_t muteControl_ = kNoControl;
};
