#pragma once

#include <memory>

#include "01-platform/WindowSystem.h"

namespace platform {

// The desktop backend on SDL2's video subsystem; null when SDL video cannot start (no display).
std::unique_ptr<WindowSystem> CreateSdlWindowSystem();

// Queues a key press or release for the window in SDL's own event queue, as the keyboard would (desktop tests).
// False when the system is not the SDL one or the key has no place on the keyboard.
bool PushSdlKeyEvent(WindowSystem& system, WindowHandle window, int virtualKey, bool down);
// Queues the window's gain of the focus in SDL's event queue, with the left Alt key held down from before or not, as
// the desktop reports it (desktop tests). False when the system is not the SDL one.
bool PushSdlFocusGained(WindowSystem& system, WindowHandle window, bool altHeld);

}  // namespace platform
