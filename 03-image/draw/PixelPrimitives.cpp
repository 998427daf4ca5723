#include "03-image/draw/PixelPrimitives.h"

#include <algorithm>

#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/LineRaster.h"

void FillBuffer(CPixelBuffer& dst, std::uint32_t colour) {
  if (dst.GetPixels() != nullptr) {
    std::fill_n(dst.GetPixels(), dst.GetPixelCount(), colour);
  }
}

void PutPixel(CPixelBuffer& dst, int x, int y, std::uint32_t colour) {
  if (dst.GetPixels() != nullptr && dst.GetBounds().ContainsPoint(x, y)) {
    dst.Row(y)[x] = colour;
  }
}

bool IsSegmentInRect(int xa0, int ya0, int xb0, int yb0, const CRect& rect) {
  if (rect.IsEmpty()) {
    return false;
  }
  // 64-bit: the products of two coordinate differences overflow 32 bits for far-away ends. Each division is reached
  // only when its two coordinates lie on different sides of an edge, so no divisor is 0.
  std::int64_t xa = xa0;
  std::int64_t ya = ya0;
  std::int64_t xb = xb0;
  std::int64_t yb = yb0;
  const std::int64_t left = rect.left;
  const std::int64_t right = rect.right - std::int64_t{1};
  const std::int64_t top = rect.top;
  const std::int64_t bottom = rect.bottom - std::int64_t{1};
  const auto inColumns = [&](std::int64_t x) { return x >= left && x <= right; };

  // End A against the columns, then the rows.
  if (xa < left) {
    if (xb < left) {
      return false;
    }
    ya -= ((xa - left) * (yb - ya)) / (xb - xa);
    xa = left;
  }
  if (xa > right) {
    if (xb > right) {
      return false;
    }
    ya -= ((xa - right) * (yb - ya)) / (xb - xa);
    xa = right;
  }
  if (ya < top) {
    if (yb < top) {
      return false;
    }
    xa -= ((ya - top) * (xb - xa)) / (yb - ya);
    ya = top;
    if (!inColumns(xa)) {
      return false;
    }
  }
  if (ya > bottom) {
    if (yb > bottom) {
      return false;
    }
    xa -= ((ya - bottom) * (xb - xa)) / (yb - ya);
    ya = bottom;
    if (!inColumns(xa)) {
      return false;
    }
  }
  // End B against the columns, using the clipped A, then where it crosses the rows.
  if (xb < left) {
    yb -= ((xb - left) * (ya - yb)) / (xa - xb);
    xb = left;
  }
  if (xb > right) {
    yb -= ((xb - right) * (ya - yb)) / (xa - xb);
    xb = right;
  }
  if (yb < top && !inColumns(xb - ((xa - xb) * (yb - top)) / (ya - yb))) {
    return false;
  }
  if (yb > bottom && !inColumns(xb - ((yb - bottom) * (xa - xb)) / (ya - yb))) {
    return false;
  }
  return true;
}

void DrawLine(CPixelBuffer& dst, std::uint32_t colour, const CRect* clip, double x0, double y0, double x1, double y1) {
  line_raster::Line line;
  if (!line_raster::Prepare(dst, clip, x0, y0, x1, y1, line)) {
    return;
  }
  line_raster::AliasedLine(line, line_raster::SlopeRule::kPlain, [&](int x, int y) { dst.Row(y)[x] = colour; });
}
