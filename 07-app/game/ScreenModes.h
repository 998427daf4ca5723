#pragma once

#include <optional>

// Values of the "ScreenMode" setting.
enum : int {
  kScreenModeWindow = 1,
  kScreenModeFull16 = 2,
  kScreenModeFull24 = 3,
  kScreenModeFull32 = 4,
  kScreenModeVirtual = 5,
};

// Which 800x600 full-screen depths the display offers; measured once when the display starts, read by the menu
// and the settings dialog.
struct CDisplayCapabilities {
  bool full16 = false;
  bool full24 = false;
  bool full32 = false;
  bool Any() const { return full16 || full24 || full32; }
  bool Has(int screenMode) const;
};
CDisplayCapabilities& GetDisplayCapabilities();

// The full-screen mode Alt+Enter and the maximise command go to: the last one chosen when the display offers it;
// else the desktop's depth when that depth is offered; else 32 or 24 bits, then 16 bits, then the virtual full
// screen.
int ChooseFullScreenMode(int fullMode, int desktopDepth, const CDisplayCapabilities& capabilities);

// A display switch: the display kind (1 window, 2 full screen, 3 virtual full screen) and the depth of kind 2.
struct CDisplayRequest {
  int type = 1;
  int depth = 0;
  friend bool operator==(const CDisplayRequest&, const CDisplayRequest&) = default;
};

// The display the game starts in: a full-screen depth that is not offered starts a window.
CDisplayRequest StartupDisplayRequest(int screenMode, const CDisplayCapabilities& capabilities);

// The display a screen-mode change switches to; nothing for a value that is no screen mode.
std::optional<CDisplayRequest> ScreenModeRequest(int screenMode);
