#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the start-up check and the diagnosis report learn from the display and the sound device. Here the media
// layer's video and audio stand where DirectDraw and DirectSound stood: a working system passes their checks.

struct DisplayModeFact {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;  // 0: unknown
  bool indexed = false;
  std::uint32_t redMask = 0;
  std::uint32_t greenMask = 0;
  std::uint32_t blueMask = 0;
};

struct DisplayFacts {
  // The display exists and can present (its absence is the check's error).
  bool available = false;
  // The capability record could be read, and what it says.
  bool capsRead = false;
  bool hardware = false;
  bool hardware3D = false;
  bool blt = false;
  bool bltColorFill = false;
  bool bltStretch = false;
  bool colorKey = false;
  bool overlay = false;
  std::uint64_t videoMemoryTotal = 0;  // bytes; 0: unknown
  std::uint64_t videoMemoryFree = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  int screenDepth = 0;
  std::vector<DisplayModeFact> modes;  // in the order the display lists them
};

// A line of the system mixer; unreadable on systems that do not expose one to the program.
struct MixerLineFacts {
  bool readable = false;
  bool muted = false;
  int volume = 0;  // percent
};

struct SoundFacts {
  bool deviceAvailable = false;
  bool emulated = false;  // the device works without acceleration
  MixerLineFacts master;
  MixerLineFacts wave;
};

// The source of those facts. The program's own reads the window system and the media layer; tests install one
// that plays any computer.
class IEnvironmentSource {
 public:
  virtual ~IEnvironmentSource() = default;
  // The media layer's name and version; empty when it cannot start.
  virtual std::string MediaVersionText() = 0;
  virtual DisplayFacts QueryDisplay() = 0;
  virtual SoundFacts QuerySound() = 0;
};

// How the program's own source tries the sound device: the sound side installs its check at start-up (it takes one
// user of the shared device, reads the start result and the mixer lines, and gives the user back). Without one no
// sound device is available. Returns the previous check.
using SoundDeviceCheck = SoundFacts (*)();
SoundDeviceCheck SetSoundDeviceCheck(SoundDeviceCheck check);

IEnvironmentSource& GetEnvironmentSource();
// Installs a source (nullptr returns to the program's own) and returns the previous one.
IEnvironmentSource* SetEnvironmentSource(IEnvironmentSource* source);
