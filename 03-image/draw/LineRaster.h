#pragma once

// The stepping shared by the line drawers: the plain line of one colour and the blended lines. Each visits pixels
// of a line clipped to a region through a callable; the callers decide what a pixel gets.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "02-base/math/CRect.h"

class CPixelBuffer;

namespace line_raster {

// Conversions of data-driven doubles: like a cast (truncation toward zero) but saturating, NaN giving 0.
std::int64_t TruncToInt64(double v);
// floor(v + 0.5), saturated to the int32 range.
int RoundToPixel(double v);

// A line's end points, their rounded pixels and the region it is drawn in.
struct Line {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
  int ix0 = 0;
  int iy0 = 0;
  int ix1 = 0;
  int iy1 = 0;
  CRect region;
};

// Rounds the ends and finds the region (the buffer's bounds within the clip); false when the buffer has no pixels
// or the region is empty.
bool Prepare(const CPixelBuffer& dst, const CRect* clip, double x0, double y0, double x1, double y1, Line& line);

// The row iy0 from the smaller to the larger rounded x, clamped to the region.
template <typename Plot>
void HorizontalRun(const Line& line, Plot&& plot) {
  if (line.iy0 < line.region.top || line.iy0 >= line.region.bottom) {
    return;
  }
  const int from = std::max(std::min(line.ix0, line.ix1), line.region.left);
  const int to = std::min(std::max(line.ix0, line.ix1), line.region.right - 1);
  for (int x = from; x <= to; ++x) {
    plot(x, line.iy0);
  }
}

// The column ix0 from the smaller to the larger rounded y, clamped to the region.
template <typename Plot>
void VerticalRun(const Line& line, Plot&& plot) {
  if (line.ix0 < line.region.left || line.ix0 >= line.region.right) {
    return;
  }
  const int from = std::max(std::min(line.iy0, line.iy1), line.region.top);
  const int to = std::min(std::max(line.iy0, line.iy1), line.region.bottom - 1);
  for (int y = from; y <= to; ++y) {
    plot(line.ix0, y);
  }
}

// |dx| + 1 pixels from the first rounded end toward the other, one column and one row per step; only those inside
// the region. The steps are limited to the region first, so a far-away end does not cost a long walk.
template <typename Plot>
void DiagonalRun(const Line& line, Plot&& plot) {
  const std::int64_t sx = line.ix1 >= line.ix0 ? 1 : -1;
  const std::int64_t sy = line.iy1 >= line.iy0 ? 1 : -1;
  // Steps i with ix0 + sx i in [left, right) and iy0 + sy i in [top, bottom), 0 <= i <= |dx|.
  const auto range = [](std::int64_t start, std::int64_t sign, std::int64_t lo, std::int64_t hi, std::int64_t& from,
                        std::int64_t& to) {
    from = std::max(from, sign > 0 ? lo - start : start - (hi - 1));
    to = std::min(to, sign > 0 ? (hi - 1) - start : start - lo);
  };
  std::int64_t from = 0;
  std::int64_t to = std::abs(static_cast<std::int64_t>(line.ix1) - line.ix0);
  range(line.ix0, sx, line.region.left, line.region.right, from, to);
  range(line.iy0, sy, line.region.top, line.region.bottom, from, to);
  for (std::int64_t i = from; i <= to; ++i) {
    plot(static_cast<int>(line.ix0 + sx * i), static_cast<int>(line.iy0 + sy * i));
  }
}

// Plots the pixel at (major, minor) of a stepped line when its minor coordinate lies inside the region (the major
// one always does).
template <typename Plot>
void PlotIfInside(const Line& line, bool steep, int major, std::int64_t minor, Plot&& plot) {
  if (steep) {
    if (minor >= line.region.left && minor < line.region.right) {
      plot(static_cast<int>(minor), major);
    }
  } else if (minor >= line.region.top && minor < line.region.bottom) {
    plot(major, static_cast<int>(minor));
  }
}

// The ends exchanged when needed so that the major coordinate (y when steep, else x) grows from end 0 to end 1,
// judged by the unrounded values.
inline Line OrderAlongMajor(Line line, bool steep) {
  if (steep ? line.y0 > line.y1 : line.x0 > line.x1) {
    std::swap(line.x0, line.x1);
    std::swap(line.y0, line.y1);
    std::swap(line.ix0, line.ix1);
    std::swap(line.iy0, line.iy1);
  }
  return line;
}

// The major coordinate runs over the rounded ends clamped to the region; the minor one in 16.16 is
// trunc((s - m0 + 0.5) * slope + trunc(n0 * 65536) + 0x8000) at the rounded end s of end 0 (m0, n0 the unrounded
// major and minor of end 0) and grows by slope per step. It is worked out at that end and stepped to the region,
// never started where the region begins: a pixel's place must not depend on the clip, or a partial redraw would
// light other pixels than a full one. step(major, minor16) is called for each.
template <typename Step>
void SteppedRun(const Line& line, bool steep, std::int64_t slope, Step&& step) {
  const double m0 = steep ? line.y0 : line.x0;
  const double n0 = steep ? line.x0 : line.y0;
  const int start = steep ? line.iy0 : line.ix0;
  const int first = std::max(start, steep ? line.region.top : line.region.left);
  const int last = std::min(steep ? line.iy1 : line.ix1, (steep ? line.region.bottom : line.region.right) - 1);
  if (last < first) {
    return;
  }
  // Bounds far beyond any picture keep the 64-bit sums of absurd input from overflowing; real lines never reach
  // them.
  constexpr std::int64_t kLimit = std::int64_t{1} << 46;
  slope = std::clamp(slope, -kLimit, kLimit);
  const std::int64_t atStart = std::clamp(TruncToInt64((start - m0 + 0.5) * static_cast<double>(slope) +
                                                       static_cast<double>(TruncToInt64(n0 * 65536.0)) + 32768.0),
                                          -kLimit, kLimit);
  // The steps to the region's first row or column; past twice the bound the sum saturates either way.
  const std::int64_t steps = first - std::int64_t{start};
  std::int64_t minor = slope != 0 && steps > 2 * kLimit / std::abs(slope)
                           ? (slope > 0 ? kLimit : -kLimit)
                           : std::clamp(atStart + steps * slope, -kLimit, kLimit);
  for (int major = first; major <= last; ++major) {
    step(major, minor);
    minor += slope;
  }
}

// How the slope of a stepped line is formed: the plain line divides dMinor * 65536 by dMajor; the blended line
// divides first and multiplies after, and draws nothing when the major extent is below one pixel.
enum class SlopeRule { kPlain, kBlend };

// An aliased line: horizontal, vertical and 45-degree lines (judged on the rounded ends) as runs, every other one
// stepped along its major axis in 16.16.
template <typename Plot>
void AliasedLine(const Line& line, SlopeRule rule, Plot&& plot) {
  if (line.iy0 == line.iy1) {
    HorizontalRun(line, plot);
    return;
  }
  if (line.ix0 == line.ix1) {
    VerticalRun(line, plot);
    return;
  }
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(line.ix1) - line.ix0);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(line.iy1) - line.iy0);
  if (dx == dy) {
    DiagonalRun(line, plot);
    return;
  }
  const bool steep = dx < dy;
  const Line o = OrderAlongMajor(line, steep);
  const double dMajor = steep ? o.y1 - o.y0 : o.x1 - o.x0;
  const double dMinor = steep ? o.x1 - o.x0 : o.y1 - o.y0;
  if (rule == SlopeRule::kBlend && dMajor < 1.0) {
    return;
  }
  const std::int64_t slope =
      TruncToInt64(rule == SlopeRule::kPlain ? dMinor * 65536.0 / dMajor : dMinor / dMajor * 65536.0);
  SteppedRun(o, steep, slope,
             [&](int major, std::int64_t minor16) { PlotIfInside(o, steep, major, minor16 >> 16, plot); });
}

}  // namespace line_raster
