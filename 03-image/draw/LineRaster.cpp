#include "03-image/draw/LineRaster.h"

#include <cmath>
#include <limits>

#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"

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
  // No test of the segment against the region: a stepped line whose major extent is short strays several pixels
  // beyond its rounded ends, and a test that dropped it by where the region lies would make a clipped draw differ
  // from an unclipped one. The runs keep to the region by
  // themselves.
  return !line.region.IsEmpty();
}

}  // namespace line_raster
