#pragma once

namespace platform {

// Opaque handle of a top-level window; null means "no window" (a box without owner).
struct PlatformWindow;
using WindowHandle = PlatformWindow*;

}  // namespace platform
