/*
 * Works out window and picture placements by arithmetic alone, from the sizes and rectangles the
 * caller passes in; nothing here moves a window or keeps state. One function places the picture of
 * the virtual full screen, two correct a remembered window position, and the last one replaces a
 * stored client size that is too small.
 */
#include "07-app/ScreenPlacement.h"

#include <cstdint>

#include "02-base/errors/ErrorReport.h"

namespace {

// Source id of the window's display-mode code in support codes.
constexpr int kSourceId = 10141;

// (a x b) / c in 64 bits, truncated toward zero and kept inside int.
int MulDiv(int a, int b, int c) {
  // The product of two ints always fits 64 bits, so only the quotient needs limiting. c must not
  // be 0; the callers below pass a picture side already checked to be positive.
  const std::int64_t v = static_cast<std::int64_t>(a) * b / c;
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

}  // namespace

platform::ScreenRect ComputeVirtualOutput(int kind, const platform::ScreenRect& screen, int logicalWidth,
                                          int logicalHeight, const platform::ScreenRect& custom) {
  const int left = screen.left;
  const int top = screen.top;
  const int w = screen.Width();
  const int h = screen.Height();
  auto at = [](int x, int y, int width, int height) { return platform::ScreenRect{x, y, x + width, y + height}; };
  if (kind < kVirtualPlacementFit || kind > kVirtualPlacementCustom) {
    RaiseInternalError(kSourceId, 341);
  }
  if (kind == kVirtualPlacementStretch) {
    return at(0, 0, w, h);
  }
  if (kind == kVirtualPlacementNoScaling) {
    // A picture larger than the screen gets a negative offset and loses the same amount on both
    // sides: 800 wide on 640 starts 80 left of the screen.
    return at(left + (w - logicalWidth) / 2, top + (h - logicalHeight) / 2, logicalWidth, logicalHeight);
  }
  if (kind == kVirtualPlacementCustom) {
    return custom;
  }
  // Fit and cut compare the screen's aspect with the picture's; a picture without area has no placement, and a
  // screen without height counts as the widest.
  if (logicalWidth <= 0 || logicalHeight <= 0) {
    return at(left, top, 0, 0);
  }
  // An 800 x 600 picture on 1920 x 1080 is the narrower of the two. Fit then takes the full
  // height, 1440 wide and 240 from the left; cut takes the full width, 1440 high and starting 180
  // above the screen.
  const bool screenNarrower = h > 0 && static_cast<double>(w) / h <= static_cast<double>(logicalWidth) / logicalHeight;
  const bool fullWidth = kind == kVirtualPlacementFit ? screenNarrower : !screenNarrower;
  if (fullWidth) {
    const int height = MulDiv(logicalHeight, w, logicalWidth);
    return at(left, top + (h - height) / 2, w, height);
  }
  const int width = MulDiv(logicalWidth, h, logicalHeight);
  return at(left + (w - width) / 2, top, width, h);
}

platform::ScreenPoint ClampWindowPosition(platform::ScreenPoint saved, int windowWidth, int windowHeight,
                                          platform::ScreenSize screen) {
  int x = saved.x;
  int y = saved.y;
  // The sum is widened so that a huge saved value cannot overflow. On a 1920 wide screen an 800
  // wide window saved at 1900 moves to 1120, and one saved at -736 or further left returns to 0.
  if (screen.width > static_cast<std::int64_t>(x) + 32) {
    if (!(x > 64 - windowWidth)) {
      x = 0;
    }
  } else {
    x = screen.width - windowWidth;
    if (x < 0) {
      x = 0;
    }
  }
  if (screen.height > static_cast<std::int64_t>(y) + 32) {
    if (y < 0) {
      y = 0;
    }
  } else {
    y = screen.height - windowHeight;
    if (y < 0) {
      y = 0;
    }
  }
  return platform::ScreenPoint{x, y};
}

platform::ScreenPoint PlaceStoredWindowPosition(platform::ScreenPoint stored, int windowWidth, int windowHeight,
                                                const platform::ScreenRect& area) {
  auto place = [](int at, int size, int first, int end) {
    // The far edge is corrected first and the near edge last, so a window larger than the area
    // starts at the area's near edge. In an area from 0 to 1920, 800 at 1500 becomes 1120, while
    // size 2000 gives -80 and then 0.
    const std::int64_t placed = end > static_cast<std::int64_t>(at) + size ? at : static_cast<std::int64_t>(end) - size;
    return placed > first ? static_cast<int>(placed) : first;
  };
  return platform::ScreenPoint{place(stored.x, windowWidth, area.left, area.right),
                               place(stored.y, windowHeight, area.top, area.bottom)};
}

platform::ScreenSize UsableStoredClientSize(int width, int height, int logicalWidth, int logicalHeight) {
  // One side that is too small rejects both, so a stored size is never mixed with the picture's.
  if (width < logicalWidth / 10 || height < logicalHeight / 10) {
    return platform::ScreenSize{logicalWidth, logicalHeight};
  }
  return platform::ScreenSize{width, height};
}
