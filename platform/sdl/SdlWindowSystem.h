#pragma once

#include <memory>

#include "platform/WindowSystem.h"

namespace platform {

// The desktop backend on SDL2's video subsystem; null when SDL video cannot start (no display).
std::unique_ptr<WindowSystem> CreateSdlWindowSystem();

// Queues a key press or release for the window in SDL's own event queue, as the keyboard would (desktop tests).
// False when the system is not the SDL one or the key has no place on the keyboard.
bool PushSdlKeyEvent(WindowSystem& system, WindowHandle window, int virtualKey, bool down);

}  // namespace platform
