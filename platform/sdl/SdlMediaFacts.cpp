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

}  // namespace platform
