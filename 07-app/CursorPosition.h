#pragma once

#include "01-platform/WindowMessages.h"

// The cursor position in the logical picture's pixels whatever the display mode: client pixels in a window,
// screen pixels in full screen, then through the main window's output offset and scale. Without a main window
// the client (or screen) position is returned unscaled.
platform::ScreenPoint GetCursorPosLogical();
