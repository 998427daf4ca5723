#pragma once

#include <string>

namespace platform {

// What the media layer (SDL) tells about itself for the start-up check and the diagnosis report.

// "SDL 2.26.5 (x11)": the library's version and the video driver in use; empty when video cannot start.
std::string QueryMediaVersionText();

// Whether the default sound output device can be opened (it is opened and closed again at once), and the audio
// driver's name. Without a desktop (MOONQUILL_HEADLESS=1) no device is tried and none is available.
struct SoundDeviceFacts {
  bool available = false;
  std::string driver;
};
SoundDeviceFacts QuerySoundDevice();

}  // namespace platform
