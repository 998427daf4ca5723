#pragma once

namespace platform {

// True when the program runs without a desktop: MOONQUILL_HEADLESS=1, or no X11 or Wayland display and no SDL
// video driver is named. The window system, the desktop dialogs and the per-user folders all follow it.
bool IsHeadlessRun();

}  // namespace platform
