#include "image/draw/LineRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "base/math/NumberConversion.h"
#include "image/core/PixelBuffer.h"
#include "image/draw/PixelPrimitives.h"

namespace line_raster {

std::int64_t TruncToInt64(double v) {
  if (std::isnan(v)) {
    return 0;
  }
  // 2^63 as a double; anything at or beyond it saturates.
  constexpr double kEdge = 9223372036854775808.0;
  if (v >= kEdge) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (v <= -kEdge) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(v);
}

int RoundToPixel(double v) { return SaturateToInt32(std::floor(v + 0.5)); }

bool Prepare(const CPixelBuffer& dst, const CRect* clip, double x0, double y0, double x1, double y1, Line& line) {
  if (dst.GetPixels() == nullptr) {
    return false;
  }
  line.x0 = x0;
  line.y0 = y0;
  line.x1 = x1;
  line.y1 = y1;
  line.ix0 = RoundToPixel(x0);
  line.iy0 = RoundToPixel(y0);
  line.ix1 = RoundToPixel(x1);
  line.iy1 = RoundToPixel(y1);
  line.region = dst.GetBounds();
  if (clip != nullptr && !CRect::Intersect(line.region, *clip, line.region)) {
    return false;
  }
  if (line.region.IsEmpty()) {
    return false;
  }
  // The stepped pixels (and a smooth line's second row) stray up to two pixels from the segment between the rounded
  // ends, so the quick rejection looks that far around the region: a clip must never drop a pixel the line lights.
  const auto grow = [](std::int32_t v, int by) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + by, INT32_MIN, INT32_MAX));
  };
  const CRect reach{grow(line.region.left, -2), grow(line.region.top, -2), grow(line.region.right, 2),
                    grow(line.region.bottom, 2)};
  return IsSegmentInRect(line.ix0, line.iy0, line.ix1, line.iy1, reach);
}

}  // namespace line_raster
