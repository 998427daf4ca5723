#include <SDL.h>

#include "platform/HeadlessRun.h"
#include "platform/MediaFacts.h"

namespace platform {

std::string QueryMediaVersionText() {
  if (IsHeadlessRun()) {
    return {};
  }
  // The window system keeps video initialised; this reference is released again at once.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return {};
  }
  SDL_version version;
  SDL_GetVersion(&version);
  std::string text = "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  if (const char* driver = SDL_GetCurrentVideoDriver()) {
    text += std::string(" (") + driver + ")";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return text;
}

SoundDeviceFacts QuerySoundDevice() {
  SoundDeviceFacts facts;
  if (IsHeadlessRun() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return facts;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 4096;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device != 0) {
    facts.available = true;
    SDL_CloseAudioDevice(device);
  }
  if (const char* driver = SDL_GetCurrentAudioDriver()) {
    facts.driver = driver;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return facts;
}

}  // namespace platform
