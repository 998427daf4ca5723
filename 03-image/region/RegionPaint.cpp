/*
 * Writes plain 32-bit values into a pixel buffer, either over a region's spans or along a thick
 * line. Both functions first limit their loops to the buffer's size, so the row pointers are only
 * used inside it, and both do nothing when the buffer has not been created.
 */
#include "03-image/region/RegionPaint.h"

#include <algorithm>
#include <cmath>

#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/PixelPrimitives.h"

void FillRegion(CPixelBuffer& dst, const CRegion& region, std::uint32_t value) {
  const int width = dst.GetWidth();
  const int height = dst.GetHeight();
  if (!dst.IsCreated() || width <= 0 || height <= 0) {
    return;
  }
  for (const CRegion::Band& band : region.GetBands()) {
    // A band wholly above or below the picture ends up with top >= bottom, and the row loop does
    // not run.
    const int top = std::max(band.top, 0);
    const int bottom = std::min(band.bottom, height);
    for (const CRegion::Span& span : band.spans) {
      const int left = std::max(span.left, 0);
      const int right = std::min(span.right, width);
      if (left >= right) {
        continue;
      }
      for (int y = top; y < bottom; ++y) {
        std::fill(dst.Row(y) + left, dst.Row(y) + right, value);
      }
    }
  }
}

void DrawPenLine(CPixelBuffer& dst, std::uint32_t value, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1, std::int32_t width) {
  if (!dst.IsCreated()) {
    return;
  }
  if (width <= 1) {
    DrawLine(dst, value, nullptr, x0, y0, x1, y1);
    return;
  }
  const double r = width / 2.0;
  const double ax = x0;
  const double ay = y0;
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  const double length2 = dx * dx + dy * dy;
  // The pen's box, kept to the picture while still in doubles: ends far out or a wide pen reach past any int.
  const auto within = [](double v, int size) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(size)));
  };
  const int left = within(std::floor(std::min(ax, ax + dx) - r), dst.GetWidth());
  // The extra 1 turns the last column touched into an exclusive end.
  const int right = within(std::ceil(std::max(ax, ax + dx) + r) + 1.0, dst.GetWidth());
  const int top = within(std::floor(std::min(ay, ay + dy) - r), dst.GetHeight());
  const int bottom = within(std::ceil(std::max(ay, ay + dy) + r) + 1.0, dst.GetHeight());
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = dst.Row(y);
    for (int x = left; x < right; ++x) {
      const double px = x + 0.5 - ax;
      const double py = y + 0.5 - ay;
      // t is the place on the segment nearest to the pixel's centre, held to its ends, which
      // rounds them off. For (0, 0) to (10, 0) at width 4, pixel (11, 0) has t = 1 and a squared
      // distance of 1.5 * 1.5 + 0.5 * 0.5 = 2.5, within 4, so it is painted. A segment of no
      // length becomes a disc.
      const double t = length2 > 0.0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
      const double ex = px - t * dx;
      const double ey = py - t * dy;
      if (ex * ex + ey * ey <= r * r) {
        row[x] = value;
      }
    }
  }
}
