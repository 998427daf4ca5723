#pragma once

#include "01-platform/WindowMessages.h"
#include "01-platform/WindowSystem.h"

// Placement kinds of the virtual full screen.
enum : int {
  kVirtualPlacementFit = 1,
  kVirtualPlacementCut = 2,
  kVirtualPlacementStretch = 3,
  kVirtualPlacementNoScaling = 4,
  kVirtualPlacementCustom = 5,
};

// Where the virtual full screen puts a logical picture of lw x lh inside the screen rectangle: fit (letterbox),
// cut (fill and crop), stretch, no scaling (centred) or the custom rectangle. Integer arithmetic, products first,
// quotients truncated toward zero. Any other kind is an internal error.
platform::ScreenRect ComputeVirtualOutput(int kind, const platform::ScreenRect& screen, int logicalWidth,
                                          int logicalHeight, const platform::ScreenRect& custom);

// Keeps a framed window of ww x wh at a saved position reachable on a screen of sw x sh: at least 32 pixels stay
// inside the right and bottom edges, at least 64 inside the left edge, and the top never leaves the screen.
platform::ScreenPoint ClampWindowPosition(platform::ScreenPoint saved, int windowWidth, int windowHeight,
                                          platform::ScreenSize screen);

// Keeps a window of ww x wh (its frame included) at a position stored in the configuration inside the area (the
// desktop's work area, the screen less its panels): a window that would pass the area's right or bottom edge has that
// edge put on the area's, and nothing starts left of or above the area. Computed in 64 bits, so any stored value
// gives a place in the area.
platform::ScreenPoint PlaceStoredWindowPosition(platform::ScreenPoint stored, int windowWidth, int windowHeight,
                                                const platform::ScreenRect& area);

// The client size for a size stored in the configuration, with the game's picture of lw x lh. A side under a tenth
// of the picture's (80 x 60 for 800 x 600) shows nothing a player can use, and with the size locked the window
// could not be made larger again: such a stored size gives the picture's own size.
platform::ScreenSize UsableStoredClientSize(int width, int height, int logicalWidth, int logicalHeight);
