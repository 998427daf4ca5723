/*
 * Draws single pixels, straight lines and cubic curves by handing each covered pixel to a blend
 * operator. A line passes through PrepareBlendLine, and a line_raster routine then steps along it
 * and calls back with pixel coordinates. A curve is first evaluated into points, and each
 * neighbouring pair goes to DrawSplineLineSegment, which looks up the operator and picks the
 * aliased or anti-aliased line. Each path that applies an operator first opens a
 * ScopedDissolveOrigin on the destination's pixels and keeps it alive until its last pixel is
 * done.
 */
#include "03-image/blend/BlendLines.h"

#include <array>
#include <cstdlib>

#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/BlendTables.h"
#include "03-image/blend/CBlendOperator.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/LineRaster.h"

namespace {

constexpr int kCurveSegments = 32;
constexpr double kOneSixth = 0.16666666666666666;

// Rounds the ends and finds the region; false when nothing can be drawn (transparent colour included).
bool PrepareBlendLine(const CPixelBuffer& dst, const CRect* clip, float x0, float y0, float x1, float y1,
                      std::uint32_t colour, line_raster::Line& line) {
  // The alpha test comes first, so for a transparent colour Prepare never runs and line stays
  // unfilled. Callers may use line only after a true result.
  return PixelAlpha(colour) != 0 && line_raster::Prepare(dst, clip, x0, y0, x1, y1, line);
}

// The aliased line; wide adds each pixel's neighbour across the line: the next column for lines closer to vertical
// (45 degrees included), the next row for the others, inside the same region.
void DrawAliasedBlendLine(const CBlendOperator& op, CPixelBuffer& dst, float x0, float y0, float x1, float y1,
                          const CRect* clip, std::uint32_t colour, bool wide) {
  line_raster::Line line;
  if (!PrepareBlendLine(dst, clip, x0, y0, x1, y1, colour, line)) {
    return;
  }
  const ScopedDissolveOrigin origin(dst.GetPixels());
  const int alpha = static_cast<int>(PixelAlpha(colour));
  const std::uint32_t rgb = colour & 0x00FFFFFFu;
  // Widened to 64 bits before subtracting, because the difference of two far-apart int coordinates
  // can overflow an int.
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(line.ix1) - line.ix0);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(line.iy1) - line.iy0);
  // A line from (0,0) to (3,5) has dx 3 and dy 5, so its neighbours are at x + 1. When both ends
  // round to one pixel, dx <= dy holds as 0 <= 0, and the iy0 != iy1 test is what sends that case
  // to the row below instead.
  const bool acrossColumns = line.iy0 != line.iy1 && dx <= dy;
  // Copied before line.region is widened: the callback tests pixels against this original region,
  // while the stepping uses the wider one.
  const CRect region = line.region;
  if (wide) {
    // A pixel just before the region has its neighbour inside it: the line is stepped one column or row further
    // and each of the two pixels is kept to the region on its own, so that a clip never drops a neighbour.
    if (acrossColumns) {
      --line.region.left;
    } else {
      --line.region.top;
    }
  }
  line_raster::AliasedLine(line, line_raster::SlopeRule::kBlend, [&](int x, int y) {
    if (region.ContainsPoint(x, y)) {
      ApplyBlendOperator(op, alpha, dst.Row(y) + x, rgb);
    }
    if (!wide) {
      return;
    }
    const int nx = acrossColumns ? x + 1 : x;
    const int ny = acrossColumns ? y : y + 1;
    if (region.ContainsPoint(nx, ny)) {
      ApplyBlendOperator(op, alpha, dst.Row(ny) + nx, rgb);
    }
  });
}

using Weights = std::array<double, 4>;

// Hermite: P0, P1, T0, T1.
Weights HermiteWeights(double t) {
  // At t = 0 the weights are 1, 0, 0, 0 and at t = 1 they are 0, 1, 0, 0, so the curve runs
  // exactly from P0 to P1 and the tangents only shape what lies between. At t = 0.5 they are 0.5,
  // 0.5, 0.125, -0.125.
  const double t2 = t * t;
  const double t3 = t2 * t;
  return Weights{2 * t3 - 3 * t2 + 1, 3 * t2 - 2 * t3, t3 - 2 * t2 + t, t3 - t2};
}

// The weights sum to 1, for example 0.125, 0.375, 0.375, 0.125 at t = 0.5. The curve touches the
// first and last control points; the middle two only pull it towards them.
Weights BezierWeights(double t) {
  const double u = 1.0 - t;
  return Weights{u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
}

// Uniform cubic B-spline; the sixth is multiplied in.
Weights BSplineWeights(double t) {
  // At t = 0 the weights are 1/6, 4/6, 1/6, 0, so the curve starts near the second control point,
  // not at the first, and it ends likewise near the third. Pieces that share three consecutive
  // control points therefore join up.
  const double u = 1.0 - t;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return Weights{u * u * u * kOneSixth, (3 * t3 - 6 * t2 + 4) * kOneSixth, (-3 * t3 + 3 * t2 + 3 * t + 1) * kOneSixth,
                 t3 * kOneSixth};
}

// The 33 points of a curve for t = i * 0.03125, each the weighted sum of the four control points, then the 32
// segments between them.
void DrawCurve(const std::array<CPoint2, 4>& points, Weights (*weightsAt)(double), CPixelBuffer& dst, bool antialias,
               int drawKind, int blendMode, std::uint32_t colour, const CRect* clip) {
  std::array<CPoint2, kCurveSegments + 1> flat;
  for (int i = 0; i <= kCurveSegments; ++i) {
    // The step 0.03125 is exactly 1/32 in binary, so i = 32 gives t = 1 with no rounding error and
    // the last point is the true end of the curve.
    const Weights w = weightsAt(i * 0.03125);
    flat[static_cast<std::size_t>(i)] =
        CPoint2(w[0] * points[0].x + w[1] * points[1].x + w[2] * points[2].x + w[3] * points[3].x,
                w[0] * points[0].y + w[1] * points[1].y + w[2] * points[2].y + w[3] * points[3].y);
  }
  for (int i = 1; i <= kCurveSegments; ++i) {
    const CPoint2& a = flat[static_cast<std::size_t>(i - 1)];
    const CPoint2& b = flat[static_cast<std::size_t>(i)];
    DrawSplineLineSegment(dst, antialias, a.x, a.y, b.x, b.y, drawKind, blendMode, colour, clip);
  }
}

}  // namespace

// The null, bounds and clip tests must all pass before Row(y) + x is formed, since the pixel is
// then written with no further check. Unlike the line functions, this one does not filter out a
// zero alpha itself but passes it on to ApplyBlendOperator.
void BlendPixel(const CRect* clip, CPixelBuffer& dst, const CBlendOperator& op, int x, int y, std::uint32_t colour) {
  if (dst.GetPixels() == nullptr || !dst.GetBounds().ContainsPoint(x, y) ||
      (clip != nullptr && !clip->ContainsPoint(x, y))) {
    return;
  }
  const ScopedDissolveOrigin origin(dst.GetPixels());
  ApplyBlendOperator(op, static_cast<int>(PixelAlpha(colour)), dst.Row(y) + x, colour & 0x00FFFFFFu);
}

void DrawBlendLine(const CBlendOperator& op, CPixelBuffer& dst, float x0, float y0, float x1, float y1,
                   const CRect* clip, std::uint32_t colour) {
  DrawAliasedBlendLine(op, dst, x0, y0, x1, y1, clip, colour, false);
}

void DrawBlendLineWide(const CBlendOperator& op, CPixelBuffer& dst, float x0, float y0, float x1, float y1,
                       const CRect* clip, std::uint32_t colour) {
  DrawAliasedBlendLine(op, dst, x0, y0, x1, y1, clip, colour, true);
}

void DrawBlendLineAntialiased(const CRect* clip, const CBlendOperator& op, CPixelBuffer& dst, float x0, float y0,
                              float x1, float y1, std::uint32_t colour) {
  line_raster::Line line;
  if (!PrepareBlendLine(dst, clip, x0, y0, x1, y1, colour, line)) {
    return;
  }
  const ScopedDissolveOrigin origin(dst.GetPixels());
  const int alpha = static_cast<int>(PixelAlpha(colour));
  const std::uint32_t rgb = colour & 0x00FFFFFFu;
  // Makes a plotting callback for one fixed alpha. The inner lambda copies a, which is gone once
  // plotWith returns, but refers to dst and op, so it must not outlive this call.
  const auto plotWith = [&](int a) {
    return [&dst, &op, rgb, a](int x, int y) { ApplyBlendOperator(op, a, dst.Row(y) + x, rgb); };
  };
  // The given float ends are compared, not the rounded ones: a line from y = 3.0 to y = 3.2 is not
  // horizontal here and takes the stepped path below.
  if (y0 == y1) {
    line_raster::HorizontalRun(line, plotWith(alpha));
    return;
  }
  if (x0 == x1) {
    line_raster::VerticalRun(line, plotWith(alpha));
    return;
  }
  // A slanted line whose ends round to the same pixel draws nothing. The test stands after the two
  // straight cases, so a short horizontal or vertical line still reaches its run.
  if (line.ix0 == line.ix1 && line.iy0 == line.iy1) {
    return;
  }
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(line.ix1) - line.ix0);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(line.iy1) - line.iy0);
  // A line at exactly 45 degrees is stepped along x here, whereas the aliased version counts it
  // among those closer to vertical.
  const bool steep = dx < dy;
  const line_raster::Line o = line_raster::OrderAlongMajor(line, steep);
  const double dMajor = steep ? o.y1 - o.y0 : o.x1 - o.x0;
  const double dMinor = steep ? o.x1 - o.x0 : o.y1 - o.y0;
  // With no extent along the major axis there is no slope to compute; leaving here also keeps zero
  // out of the division below.
  if (dMajor == 0.0) {
    return;
  }
  // Minor-axis movement per major step in 16.16 fixed point: 3 across over 4 along gives 0.75 *
  // 65536 = 49152. A major extent under 0.01 is taken as flat, so that a tiny divisor cannot blow
  // the slope up.
  const std::int64_t slope = dMajor < 0.01 ? 0 : line_raster::TruncToInt64(dMinor / dMajor * 65536.0);
  line_raster::SteppedRun(o, steep, slope, [&](int major, std::int64_t minor16) {
    // The fraction of the 16.16 minor coordinate splits the coverage between the pixel it names and the one
    // before.
    const std::int64_t k = minor16 >> 16;
    // For minor16 = 0x54000 (5.25) and alpha 255, k is 5 and the fraction byte 64, so pixel 5 gets
    // 64 and pixel 4 gets 191. Multiplying by alpha + 1 lets fraction 255 reach 255 at full alpha,
    // and near never exceeds alpha, so the remainder cannot go negative.
    const int near = static_cast<int>(((minor16 >> 8) & 0xFF) * (alpha + 1)) >> 8;
    line_raster::PlotIfInside(o, steep, major, k, plotWith(near));
    line_raster::PlotIfInside(o, steep, major, k - 1, plotWith(alpha - near));
  });
}

void DrawSplineLineSegment(CPixelBuffer& dst, bool antialias, double x0, double y0, double x1, double y1, int drawKind,
                           int blendMode, std::uint32_t colour, const CRect* clip) {
  // Looked up anew for every segment, right before it is used: for the alpha-target kind this call
  // also sets the inner operator of a shared wrapper. An unknown draw kind raises its error here,
  // before any pixel is touched.
  const CBlendOperator& op = GetBlendOperatorForTarget(drawKind, blendMode);
  const auto fx0 = static_cast<float>(x0);
  const auto fy0 = static_cast<float>(y0);
  const auto fx1 = static_cast<float>(x1);
  const auto fy1 = static_cast<float>(y1);
  if (antialias) {
    DrawBlendLineAntialiased(clip, op, dst, fx0, fy0, fx1, fy1, colour);
  } else {
    DrawBlendLine(op, dst, fx0, fy0, fx1, fy1, clip, colour);
  }
}

void DrawHermiteCurve(const CPoint2& p0, const CPoint2& t0, const CPoint2& p1, const CPoint2& t1, CPixelBuffer& dst,
                      bool antialias, int drawKind, int blendMode, std::uint32_t colour, const CRect* clip) {
  // The parameters arrive as point, tangent, point, tangent, but HermiteWeights returns both point
  // weights first, so the array is reordered to match.
  DrawCurve({p0, p1, t0, t1}, HermiteWeights, dst, antialias, drawKind, blendMode, colour, clip);
}

void DrawBezierCurve(const CPoint2& p0, const CPoint2& p1, const CPoint2& p2, const CPoint2& p3, CPixelBuffer& dst,
                     bool antialias, int drawKind, int blendMode, std::uint32_t colour, const CRect* clip) {
  DrawCurve({p0, p1, p2, p3}, BezierWeights, dst, antialias, drawKind, blendMode, colour, clip);
}

void DrawBSplineCurve(const CPoint2& p0, const CPoint2& p1, const CPoint2& p2, const CPoint2& p3, CPixelBuffer& dst,
                      bool antialias, int drawKind, int blendMode, std::uint32_t colour, const CRect* clip) {
  DrawCurve({p0, p1, p2, p3}, BSplineWeights, dst, antialias, drawKind, blendMode, colour, clip);
}
