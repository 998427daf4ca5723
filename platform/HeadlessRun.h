#pragma once

namespace platform {

// True when the program runs without a desktop: MOONQUILL_HEADLESS=1, or no X11 or Wayland display is named.
bool IsHeadlessRun();

}  // namespace platform
