/*
 * Recomputes one side of a window's outer rectangle so that the client area inside keeps 4:3. The
 * two callbacks convert between outer and client sizes, so the frame's extent is never computed
 * here.
 */
#include "07-app/game/WindowSizing.h"

using namespace platform;

namespace {

// The side that follows the driven one.
int HeightAt4x3(int width) { return static_cast<int>(width * 0.75); }
int WidthAt4x3(int height) { return static_cast<int>(height * 1.3333333333333333); }

}  // namespace

platform::ScreenRect KeepClientAt4x3(const ScreenRect& proposed, int edge, const ClientOfOuter& clientOf,
                                     const OuterOfClient& outerOf) {
  const ScreenRect client = clientOf(proposed);
  ScreenRect result = proposed;
  switch (edge) {
    case WMSZ_LEFT:
    case WMSZ_RIGHT:
    case WMSZ_BOTTOMLEFT:
    case WMSZ_BOTTOMRIGHT: {
      const int height = HeightAt4x3(client.Width());
      // A client width of 801 gives 600 (600.75 truncated). Only the outer height is taken; the
      // proposed width stays.
      result.bottom = result.top + outerOf(client.Width(), height).Height();
      break;
    }
    case WMSZ_TOP:
    case WMSZ_BOTTOM: {
      const int width = WidthAt4x3(client.Height());
      result.right = result.left + outerOf(width, client.Height()).Width();
      break;
    }
    case WMSZ_TOPLEFT:
    case WMSZ_TOPRIGHT: {
      const int height = HeightAt4x3(client.Width());
      result.top = result.bottom - outerOf(client.Width(), height).Height();
      break;
    }
    default:
      break;
  }
  return result;
}

// Truncation makes the two rules differ: 801x600 passes by its width, although a height of 600
// gives back 800.
bool IsClientAt4x3(int width, int height) { return height == HeightAt4x3(width) || width == WidthAt4x3(height); }

int EdgeOfResize(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  // When both sides changed, the width drives.
  return newWidth == oldWidth && newHeight != oldHeight ? WMSZ_BOTTOM : WMSZ_RIGHT;
}
