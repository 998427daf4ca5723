// Spline balloon shapes: outlines sampled from Bezier arcs or a closed B-spline, points rounded.

#include <cmath>

#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

using Points = CBalloonShapeContext::Points;

using PointF = CBalloonPointF;

}  // namespace

void GenerateBale(CBalloonShapeContext& c) {
  const double l = c.L();
  const double t = c.T();
  const double r = c.R();
  const double b = c.B();
  const double x = c.cx();
  const double y = c.cy();
  // From the middle of each side to the next, both inner control points on the corner between them.
  const PointF arcs[4][3] = {
      {{r, y}, {r, t}, {x, t}}, {{x, t}, {l, t}, {l, y}}, {{l, y}, {l, b}, {x, b}}, {{x, b}, {r, b}, {r, y}}};
  Points points;
  for (const auto& arc : arcs) {
    // The running float sum decides how many points an arc gets, so a counted loop or a double
    // step could change the outline. The end of an arc is left to the next one, which starts
    // there.
    for (float s = 0.0f; s < 1.0f; s += 0.01f) {
      // Using the corner for both control points pulls the curve well outside an ellipse: halfway
      // along, with a half width of 100, x lies 87.5 from the centre, against about 70.7.
      points.push_back(RoundPoint(CubicBezier(arc[0], arc[1], arc[1], arc[2], s)));
    }
  }
  c.UnitePolygon(points);
  c.AddTailAtNearestPoint(points);
}

void GenerateCocoon(CBalloonShapeContext& c) {
  const double l = c.L() + 4;
  const double r = c.R() - 4;
  const double t = c.T() + 15;
  const double b = c.B() - 15;
  // The cast applies to the difference, so the halving is an integer division: a width of 101
  // gives 50.
  const std::int32_t rxi = static_cast<std::int32_t>(r - l) / 2;
  const std::int32_t ryi = static_cast<std::int32_t>(b - t) / 2;
  const double x = l + rxi;
  const double y = t + ryi;
  const double ox = SaturateToInt32(0.1 * rxi);
  const double oy = SaturateToInt32(0.18 * ryi);
  const PointF control[12] = {{r - 3, y}, {r, y - oy}, {r - ox, t}, {x, t - 20}, {l + ox, t}, {l, y - oy},
                              {l + 3, y}, {l, y + oy}, {l + ox, b}, {x, b + 20}, {r - ox, b}, {r, y + oy}};
  Points points;
  // The index wraps modulo 12, which closes the curve.
  for (int segment = 0; segment < 12; ++segment) {
    const PointF& p0 = control[segment];
    const PointF& p1 = control[(segment + 1) % 12];
    const PointF& p2 = control[(segment + 2) % 12];
    const PointF& p3 = control[(segment + 3) % 12];
    for (int k = 0; k < 25; ++k) {
      const double s = 0.04 * k;
      // Uniform cubic B-spline weights, which sum to 1. The curve passes near its control points,
      // not through them: at s = 0 the weights are 1/6, 4/6, 1/6 and 0.
      const double a0 = (1 - s) * (1 - s) * (1 - s) / 6.0;
      const double a1 = (3 * s * s * s - 6 * s * s + 4) / 6.0;
      const double a2 = (-3 * s * s * s + 3 * s * s + 3 * s + 1) / 6.0;
      const double a3 = s * s * s / 6.0;
      points.push_back(
          RoundPoint({a0 * p0.x + a1 * p1.x + a2 * p2.x + a3 * p3.x, a0 * p0.y + a1 * p1.y + a2 * p2.y + a3 * p3.y}));
    }
  }
  c.UnitePolygon(points);
  // The width and height repeat the insets above, 4 and 15 on both sides.
  c.AddTailAtNearestPoint(points, c.w() - 8, c.h() - 30, c.cx(), c.cy());
}

void GenerateBall(CBalloonShapeContext& c) {
  const double l = c.L();
  const double t = c.T();
  const double r = c.R();
  const double b = c.B();
  const double x = c.cx();
  const double y = c.cy();
  // Whole units only: a width of 400 gives 12, one of 150 gives 4.
  const double g = static_cast<double>(6 * static_cast<std::int64_t>(c.w()) / 200);
  // Control points g beyond the sides swell the outline above and below the middle. Doubling the
  // side point lets the curve head straight for them, which leaves a shallow crease at each side
  // when g is above zero.
  const PointF arcs[4][4] = {{{r, y}, {r, y}, {r + g, t}, {x, t}},
                             {{x, t}, {l - g, t}, {l, y}, {l, y}},
                             {{l, y}, {l, y}, {l - g, b}, {x, b}},
                             {{x, b}, {r + g, b}, {r, y}, {r, y}}};
  Points points;
  for (const auto& arc : arcs) {
    for (int k = 0; k < 100; ++k) {
      points.push_back(RoundPoint(CubicBezier(arc[0], arc[1], arc[2], arc[3], 0.01 * k)));
    }
  }
  c.UnitePolygon(points);
  c.AddTailAtNearestPoint(points);
}
