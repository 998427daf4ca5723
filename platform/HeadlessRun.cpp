/*
 * Decides from the environment alone, read again on each call, whether the run has a desktop.
 */
#include "platform/HeadlessRun.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool IsHeadlessRun() {
  const char* headless = std::getenv("MOONQUILL_HEADLESS");
  // Only the exact text "1" forces a headless run; "0" or "true" leaves the decision to the
  // display variables.
  if (headless != nullptr && std::string_view(headless) == "1") {
    return true;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable set to an empty text counts as unset.
  return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
}

}  // namespace platform
