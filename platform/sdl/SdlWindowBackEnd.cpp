/*
 * Makes SDL the program's window back end by handing the platform layer one table of functions.
 * Windows, sound output and the version text come from SDL, while the system mixer comes from
 * ALSA.
 */
#include "platform/sdl/SdlWindowBackEnd.h"

#include <SDL.h>

#include <string>

#include "platform/SoundOutput.h"
#include "platform/SystemMixer.h"
#include "platform/WindowBackEnd.h"
#include "platform/WindowSystem.h"
#include "platform/alsa/AlsaSystemMixer.h"
#include "platform/sdl/SdlSoundOutput.h"
#include "platform/sdl/SdlWindowSystem.h"

namespace platform {

namespace {

std::string QuerySdlVersionText() {
  // The window system keeps video initialised; this reference is released again at once.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return {};
  }
  // SDL_GetVersion reports the library linked at run time, which can differ from the headers
  // compiled against.
  SDL_version version;
  SDL_GetVersion(&version);
  std::string text = "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  // The driver name has to be read before the subsystem is released below; without a current
  // driver SDL returns null and the text ends after the version.
  if (const char* driver = SDL_GetCurrentVideoDriver()) {
    text += std::string(" (") + driver + ")";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return text;
}

}  // namespace

void InstallSdlWindowBackEnd() {
  // Static because InstallWindowBackEnd receives only a pointer, so the table has to outlive this
  // call.
  static constexpr WindowBackEnd kSdl{&CreateSdlWindowSystem, &CreateSdlSoundOutput, &QuerySdlVersionText,
                                      &OpenAlsaSystemMixer};
  InstallWindowBackEnd(&kSdl);
}

}  // namespace platform
