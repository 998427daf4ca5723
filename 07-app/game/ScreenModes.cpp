/*
 * Maps screen mode values to display requests and picks a full-screen mode the display can give.
 * The startup request checks the measured capabilities and falls back to a window, whereas the
 * request for a later mode change converts the value without consulting them.
 */
#include "07-app/game/ScreenModes.h"

namespace {

int DepthOf(int screenMode) {
  switch (screenMode) {
    case kScreenModeFull16:
      return 16;
    case kScreenModeFull24:
      return 24;
    case kScreenModeFull32:
      return 32;
    default:
      return 0;
  }
}

}  // namespace

bool CDisplayCapabilities::Has(int screenMode) const {
  switch (screenMode) {
    case kScreenModeFull16:
      return full16;
    case kScreenModeFull24:
      return full24;
    case kScreenModeFull32:
      return full32;
    default:
      return false;
  }
}

CDisplayCapabilities& GetDisplayCapabilities() {
  // One object serves the whole process. It starts with every depth false, so until it is filled
  // in no depth counts as offered.
  static CDisplayCapabilities capabilities;
  return capabilities;
}

int ChooseFullScreenMode(int fullMode, int desktopDepth, const CDisplayCapabilities& capabilities) {
  // A depth the display does not offer (the settings came from another desktop) cannot be switched to: the
  // display's switch would fail and end the program.
  if (fullMode == kScreenModeVirtual || capabilities.Has(fullMode)) {
    return fullMode;
  }
  // These tests go down from the desktop's depth and take the first one offered. A 24-bit desktop
  // with only 16 and 32 bits offered fails the first two tests and gets 16 bits.
  if (desktopDepth >= 32 && capabilities.full32) {
    return kScreenModeFull32;
  }
  if (desktopDepth >= 24 && capabilities.full24) {
    return kScreenModeFull24;
  }
  if (desktopDepth >= 16 && capabilities.full16) {
    return kScreenModeFull16;
  }
  // Reached when nothing at or below the desktop's depth is offered: a 16-bit desktop with only 32
  // bits offered ends here with 32.
  if (capabilities.full32) {
    return kScreenModeFull32;
  }
  if (capabilities.full24) {
    return kScreenModeFull24;
  }
  return capabilities.full16 ? kScreenModeFull16 : kScreenModeVirtual;
}

CDisplayRequest StartupDisplayRequest(int screenMode, const CDisplayCapabilities& capabilities) {
  if (screenMode == kScreenModeVirtual) {
    return CDisplayRequest{3, 0};
  }
  if (capabilities.Has(screenMode)) {
    return CDisplayRequest{2, DepthOf(screenMode)};
  }
  // Window mode, a depth that is not offered and an unknown value all end here.
  return CDisplayRequest{1, 0};
}

std::optional<CDisplayRequest> ScreenModeRequest(int screenMode) {
  switch (screenMode) {
    case kScreenModeWindow:
      return CDisplayRequest{1, 0};
    case kScreenModeFull16:
    case kScreenModeFull24:
    case kScreenModeFull32:
      return CDisplayRequest{2, DepthOf(screenMode)};
    case kScreenModeVirtual:
      return CDisplayRequest{3, 0};
    default:
      return std::nullopt;
  }
}
