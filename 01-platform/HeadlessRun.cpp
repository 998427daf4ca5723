#include "01-platform/HeadlessRun.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool IsHeadlessRun() {
  const char* headless = std::getenv("MOONQUILL_HEADLESS");
  if (headless != nullptr && std::string_view(headless) == "1") {
    return true;
  }
  // A display to open: an X or Wayland session, or a video driver named explicitly.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace platform
