/*
 * Keeps the last measured screen depth and a count of live CDirectDrawHolder objects, both shared
 * by the whole program. The mode queries reach the window system only while that count is above
 * zero; depth detection does not depend on it.
 */
#include "03-image/display/DisplayModes.h"

#include "01-platform/Clock.h"
#include "01-platform/WindowSystem.h"

namespace {

int gScreenDepth = -1;
int gHolderCount = 0;

}  // namespace

int DetectScreenDepth() {
  platform::WindowSystem& system = platform::GetWindowSystem();
  int depth = system.GetScreenDepth();
  if (depth == 0) {
    // Blocks the caller for a second. If the second reading is 0 as well, 0 is stored, which stays
    // distinct from -1 for never measured.
    platform::SleepMs(1000);
    depth = system.GetScreenDepth();
  }
  gScreenDepth = depth;
  return depth;
}

int GetScreenDepth() { return gScreenDepth; }

CDirectDrawHolder::CDirectDrawHolder() { ++gHolderCount; }

CDirectDrawHolder::~CDirectDrawHolder() { --gHolderCount; }

bool IsDirectDrawAvailable() { return gHolderCount > 0; }

bool IsDisplayModeSupported(int width, int height, int depth) {
  return IsDirectDrawAvailable() && platform::GetWindowSystem().IsDisplayModeSupported(width, height, depth);
}

int EnumerateDisplayModes(std::vector<CDisplayModeInfo>& list) {
  // Cleared before the device check, so a result of 1 leaves the list empty.
  list.clear();
  if (!IsDirectDrawAvailable()) {
    return 1;
  }
  for (const platform::DisplayMode& mode : platform::GetWindowSystem().ListDisplayModes()) {
    CDisplayModeInfo info;
    info.width = mode.width;
    info.height = mode.height;
    info.refreshRate = mode.refreshRate;
    info.bitCount = mode.bitsPerPixel;
    // Other depths, such as 8 or 15 bits, keep the zero masks.
    if (mode.bitsPerPixel == 16) {
      info.redMask = 0xF800;
      info.greenMask = 0x07E0;
      info.blueMask = 0x001F;
    } else if (mode.bitsPerPixel >= 24) {
      info.redMask = 0xFF0000;
      info.greenMask = 0x00FF00;
      info.blueMask = 0x0000FF;
    }
    list.push_back(info);
  }
  return 0;
}
