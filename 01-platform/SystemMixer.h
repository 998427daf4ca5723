#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The system's volume controls in the shape of the Windows mixer: lines found by component type, each with
// controls found by type, read as one unsigned value. The desktop's sound back end serves them (ALSA's mixer of the
// default sound device); a headless run, a program without that back end, and a system without a sound card have
// no mixer, and the readers then report nothing.

inline constexpr std::uint32_t kMixerLineSpeakers = 4;      // the speakers destination
inline constexpr std::uint32_t kMixerLineWaveOut = 0x1008;  // the wave-out source
inline constexpr std::uint32_t kMixerControlVolume = 0x50030001;
inline constexpr std::uint32_t kMixerControlMute = 0x20010002;

struct MixerControl {
  std::uint32_t id = 0;
  std::uint32_t minimum = 0;
  std::uint32_t maximum = 0;
};

class SystemMixer {
 public:
  virtual ~SystemMixer() = default;
  // The one control of the type on the line of the component type.
  virtual bool FindControl(std::uint32_t componentType, std::uint32_t controlType, MixerControl& control) = 0;
  // The control's value (one channel).
  virtual bool ReadControl(std::uint32_t controlId, std::uint32_t& value) = 0;
};

// Mixer device n of the installed window back end (01-platform/WindowBackEnd.h); none in a headless run, without a
// back end, or when the system has no such mixer.
std::unique_ptr<SystemMixer> OpenSystemMixer(int device);

}  // namespace platform
