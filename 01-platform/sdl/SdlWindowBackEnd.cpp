/*
 * Gathers the SDL window, sound and version functions and the ALSA mixer opener into one table and
 * installs it. Installing creates no window or device; the table holds just function addresses.
 */
#include "01-platform/sdl/SdlWindowBackEnd.h"

#include <SDL.h>

#include <string>

#include "01-platform/SoundOutput.h"
#include "01-platform/SystemMixer.h"
#include "01-platform/WindowBackEnd.h"
#include "01-platform/WindowSystem.h"
#include "01-platform/alsa/AlsaSystemMixer.h"
#include "01-platform/sdl/SdlSoundOutput.h"
#include "01-platform/sdl/SdlWindowSystem.h"

namespace platform {

namespace {

std::string QuerySdlVersionText() {
  // The window system keeps video initialised; this reference is released again at once.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // A failed start took no reference, so there is none to release here.
    return {};
  }
  SDL_version version;
  SDL_GetVersion(&version);
  std::string text = "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  // Read before the release below, which could shut video down if this were the last reference.
  if (const char* driver = SDL_GetCurrentVideoDriver()) {
    text += std::string(" (") + driver + ")";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return text;
}

}  // namespace

void InstallSdlWindowBackEnd() {
  static constexpr WindowBackEnd kSdl{&CreateSdlWindowSystem, &CreateSdlSoundOutput, &QuerySdlVersionText,
                                      &OpenAlsaSystemMixer};
  InstallWindowBackEnd(&kSdl);
}

}  // namespace platform
