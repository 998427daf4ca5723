#pragma once

#include <optional>

namespace platform {

// A physical key as Windows reports it: virtual-key code, set-1 scan code and the extended-key flag.
struct KeyInfo {
  int virtualKey = 0;
  int scanCode = 0;
  bool extended = false;
};

// The key at a USB HID keyboard usage (the numbering SDL's scancodes follow), for the US layout's positions plus
// the Japanese and Korean keys; keypad digits give the cursor keys while Num Lock is off. Nothing for usages
// without a Windows key.
std::optional<KeyInfo> KeyFromHidUsage(int usage, bool numLock);

// The first key of the table that produces this virtual-key code (scan code 0 when there is none).
KeyInfo KeyFromVirtualKey(int virtualKey);

}  // namespace platform
