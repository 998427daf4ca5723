// The tails that point a balloon toward its speaker: a small triangle whose tip reaches into the margin the box
// leaves around the body, or three thought bubbles. Anchors are in pixels of the (enlarged) balloon.

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "06-text/balloon/shape/BalloonShapeContext.h"

namespace {

constexpr int kBalloonTailsFileId = 40119;

}  // namespace

// Angles run counter-clockwise from the right, and each quarter turn is spread evenly along one
// side, so the point is not where a ray from the centre would meet it. On a rectangle from 18 to
// 82 both ways, 30 degrees gives x = 82 and y = 82 - 75 * 64 / 90 = 29.
CRegionPoint CBalloonShapeContext::SectorPoint(const CRect& rect, std::int32_t degrees) {
  const std::int64_t q = ReduceDegrees(degrees);
  const std::int64_t l = rect.left;
  const std::int64_t t = rect.top;
  const std::int64_t r = rect.right;
  const std::int64_t b = rect.bottom;
  std::int64_t x = 0;
  std::int64_t y = 0;
  if (q < 45) {
    x = r;
    y = b - (q + 45) * (b - t) / 90;
  } else if (q < 135) {
    x = r - (q - 45) * (r - l) / 90;
    y = t;
  } else if (q < 225) {
    x = l;
    y = t + (q - 135) * (b - t) / 90;
  } else if (q < 315) {
    x = l + (q - 225) * (r - l) / 90;
    y = b;
  } else {
    // The right side is split in two: this branch climbs from the bottom corner to the middle,
    // where the first branch takes over at 0 degrees.
    x = r;
    y = b - (q - 315) * (b - t) / 90;
  }
  return {ClampToInt32(x), ClampToInt32(y)};
}

// The anchor lies 32 pixels inside the ellipse that fills the balloon, and the triangle's tip is
// 32 ahead of it, so the tip lands on that ellipse. With a width of 100 and angle 0, the anchor is
// at 68 and the tip at 100. The smallest generation size of 64 keeps the half size less 32 from
// going negative.
void CBalloonShapeContext::EllipseAnchor(double& ax, double& ay) const {
  const double a = DegreesToRadians(tailAngle_);
  ax = width_ / 2 + std::cos(a) * (width_ / 2 - 32);
  ay = height_ / 2 - std::sin(a) * (height_ / 2 - 32);
}

void CBalloonShapeContext::AddTail(int kind) {
  // Tested before the tail, so a wrong kind is reported for balloons without a tail too.
  if (kind != 1 && kind != 2) {
    RaiseInternalError(kBalloonTailsFileId, __LINE__);
  }
  if (!tail_) {
    return;
  }
  double ax = 0.0;
  double ay = 0.0;
  if (kind == 1) {
    EllipseAnchor(ax, ay);
  } else {
    const std::int32_t m = tailMargin_;
    const CRegionPoint p = SectorPoint(CRect{m, m, width_ - m, height_ - m}, tailAngle_);
    const double a = DegreesToRadians(tailAngle_);
    // Moving the anchor inward by 32 - m leaves the tip m pixels beyond the rectangle. With a
    // width of 100, m = 18 and angle 0, the side is at 82, the anchor at 68 and the tip at 100.
    // The sine is added because y grows downward.
    ax = p.x - (32 - m) * std::cos(a);
    ay = p.y + (32 - m) * std::sin(a);
  }
  AddTailTriangle(ax, ay);
}

void CBalloonShapeContext::AddTailOnRect(const CRect& rect) {
  if (!tail_) {
    return;
  }
  const CRegionPoint p = SectorPoint(rect, tailAngle_);
  const double a = DegreesToRadians(tailAngle_);
  // The rectangle is in generation units, so the point is halved to pixels before the inward move,
  // which is in pixels.
  AddTailTriangle(p.x / 2 - (32 - tailMargin_) * std::cos(a), p.y / 2 + (32 - tailMargin_) * std::sin(a));
}

// The nearest-point search looks only at the points it is given, so long edges need points between
// their corners: 4 corners with 8 steps give 32 candidates. Each edge leaves out its end point,
// which the next edge adds as its start; the last edge closes the polygon.
void CBalloonShapeContext::AddTailOnPolygon(const Points& points, std::int32_t steps) {
  if (!tail_ || points.empty()) {
    return;
  }
  steps = std::max(steps, 1);
  Points divided;
  divided.reserve(points.size() * static_cast<std::size_t>(steps));
  for (std::size_t k = 0; k < points.size(); ++k) {
    const CRegionPoint& p = points[k];
    const CRegionPoint& q = points[(k + 1) % points.size()];
    for (std::int32_t j = 0; j < steps; ++j) {
      divided.push_back({ClampToInt32(p.x + (static_cast<std::int64_t>(q.x) - p.x) * j / steps),
                         ClampToInt32(p.y + (static_cast<std::int64_t>(q.y) - p.y) * j / steps)});
    }
  }
  AddTailAtNearestPoint(divided);
}

void CBalloonShapeContext::AddTailAtNearestPoint(const Points& points, std::int32_t w, std::int32_t h, std::int32_t cx,
                                                 std::int32_t cy) {
  if (!tail_ || points.empty()) {
    return;
  }
  std::int32_t reduced = ReduceDegrees(tailAngle_);
  // Brings the angle into the range of atan2, so 270 becomes -90 before the two are compared.
  if (reduced > 180) {
    reduced -= 360;
  }
  const double a = DegreesToRadians(reduced);
  const double ratio = h != 0 ? static_cast<double>(w) / h : 0.0;
  double best = 2.0 * kBalloonPi;
  const CRegionPoint* nearest = nullptr;
  for (const CRegionPoint& q : points) {
    // Scaling y by width over height measures the angle as if the box were square, and the minus
    // sign turns the downward y into the upward sense of the tail angle. Among equal distances the
    // first point wins.
    const double d = std::fabs(a - std::atan2(-ratio * (static_cast<double>(q.y) - cy), static_cast<double>(q.x) - cx));
    if (d < best) {
      best = d;
      nearest = &q;
    }
  }
  if (nearest == nullptr) {
    return;
  }
  AddTailTriangle(nearest->x / 2 - (32 - tailMargin_) * std::cos(a), nearest->y / 2 + (32 - tailMargin_) * std::sin(a));
}

// The triangle is set along the x axis, with a base 16 wide lying 8 behind the anchor and the tip
// 32 ahead, and is then turned by the tail angle. At 90 degrees the tip goes to ay - 32, straight
// up. An empty body gets no tail, so the body must be in the region before a tail is added.
void CBalloonShapeContext::AddTailTriangle(double ax, double ay) {
  if (region_.IsEmpty() || !tail_) {
    return;
  }
  static constexpr double kTriangle[3][2] = {{-8.0, -8.0}, {32.0, 0.0}, {-8.0, 8.0}};
  const double a = DegreesToRadians(tailAngle_);
  const double c = std::cos(a);
  const double s = std::sin(a);
  Points triangle;
  for (const auto& [u, v] : kTriangle) {
    // Each corner is kept inside the balloon in pixels, and only then doubled to generation units.
    const std::int32_t x = std::clamp(SaturateToInt32(ax + u * c - v * s), 0, width_);
    const std::int32_t y = std::clamp(SaturateToInt32(ay - u * s - v * c), 0, height_);
    triangle.push_back(
        {ClampToInt32(2 * static_cast<std::int64_t>(x)), ClampToInt32(2 * static_cast<std::int64_t>(y))});
  }
  UnitePolygon(triangle);
}

void CBalloonShapeContext::AddThoughtBubbles() {
  if (!tail_ || region_.IsEmpty()) {
    return;
  }
  double ax = 0.0;
  double ay = 0.0;
  EllipseAnchor(ax, ay);
  const std::int32_t q = ReduceDegrees(tailAngle_);
  // The sideways shift bends the row of bubbles toward the level of the balloon's middle: at 45
  // degrees it moves them down, at 225 up.
  const double side = (q < 90 || (q >= 180 && q < 270)) ? -1.0 : 1.0;
  const double a = DegreesToRadians(tailAngle_);
  const double c = std::cos(a);
  const double s = std::sin(a);
  // The two offsets are in pixels and are doubled below, but the radius is already in generation
  // units: 16 makes a bubble 16 pixels across. The smallest bubble lies farthest out.
  static constexpr double kCircles[3][3] = {{21.0, 5.0, 6.0}, {14.0, 2.0, 8.0}, {2.0, 0.0, 16.0}};
  for (const auto& [u, v0, radius] : kCircles) {
    const double v = v0 * side;
    const double x = (ax + u * c - v * s) * 2.0;
    const double y = (ay - u * s - v * c) * 2.0;
    Unite(Ellipse(CRect{SaturateToInt32(x - radius), SaturateToInt32(y - radius), SaturateToInt32(x + radius),
                        SaturateToInt32(y + radius)}));
  }
}
