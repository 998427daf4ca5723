#pragma once

#include <memory>

#include "platform/WindowSystem.h"

namespace platform {

// The desktop backend on SDL2's video subsystem; null when SDL video cannot start (no display).
std::unique_ptr<WindowSystem> CreateSdlWindowSystem();

}  // namespace platform
