#pragma once

#include <memory>
#include <string>

namespace platform {

class WindowSystem;
class SoundOutput;
class SystemMixer;
enum class SoundOpenFailure;

// The desktop's game window, input, presentation, sound device and the system's volume controls, as one table. The
// media layer behind them lives in a library of its own that only the programs opening a desktop window link; they
// install its table at start-up. Without one the window system and the sound device are the headless ones, so a tool or
// a test never loads it.
struct WindowBackEnd {
  // Null when the desktop's video cannot start (no display).
  std::unique_ptr<WindowSystem> (*createWindowSystem)();
  // Null with the reason when the desktop's audio or output cannot start.
  std::unique_ptr<SoundOutput> (*openSoundOutput)(SoundOpenFailure& failure);
  // "SDL 2.26.5 (x11)": the media layer's version and video driver; empty when video cannot start.
  std::string (*versionText)();
  // Mixer device n of the desktop's sound; null when the system has none.
  std::unique_ptr<SystemMixer> (*openSystemMixer)(int device);
};

// Installs the window back end (nullptr: none) and returns the previous one.
const WindowBackEnd* InstallWindowBackEnd(const WindowBackEnd* backEnd);

// The installed window back end, or nullptr.
const WindowBackEnd* GetWindowBackEnd();

}  // namespace platform
