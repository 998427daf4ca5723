#pragma once

#include <cstdint>

// The program's own messages to the main window (above WM_APP), each offered to the main window's listener chain.
// The setting-changed message 0x8001 belongs to the configuration.

// The play data or the shared progress data changed (posted, both parameters 0).
inline constexpr std::uint32_t kMsgGameDataChanged = 0x8002;
// Draw and present the whole frame.
inline constexpr std::uint32_t kMsgRedrawFrame = 0x8003;
// The display mode is about to change; it changed (lParam the screen mode).
inline constexpr std::uint32_t kMsgDisplayModeChanging = 0x8004;
inline constexpr std::uint32_t kMsgDisplayModeChanged = 0x8005;
// Key pressed (a key that was not held goes down), repeated (a held key's auto-repeat), released (a held key goes up,
// or the program lost the focus while it was held): each key on its own, so every press is followed by one release
// of the same key. wParam the virtual-key code, lParam 0. Sent synchronously, so receivers run inside the key
// message's dispatch.
inline constexpr std::uint32_t kMsgKeyPressed = 0x800A;
inline constexpr std::uint32_t kMsgKeyRepeated = 0x800B;
inline constexpr std::uint32_t kMsgKeyReleased = 0x800C;
