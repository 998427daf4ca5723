#pragma once

#include <cstdint>
#include <string>

#include "01-platform/WindowMessages.h"

namespace platform {

// The state every backend keeps for a window; each backend derives its own record from it. Only the window
// system and its backends see this header.
struct PlatformWindow {
  virtual ~PlatformWindow() = default;

  WindowProc proc = nullptr;
  std::string className;
  void* userData = nullptr;
  std::uint32_t style = 0;
  std::uint16_t menu = 0;
  // The aspect the client area keeps while the desktop sizes the window (SetSizingAspect); 0 for none.
  int sizingAspectWidth = 0;
  int sizingAspectHeight = 0;
  bool invalid = false;
  bool erase = false;
  bool destroying = false;
};

}  // namespace platform
