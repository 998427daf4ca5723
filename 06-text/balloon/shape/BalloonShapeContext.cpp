/*
 * Holds the geometry, random draws and parameter lookups that the shape generators share. The
 * constructor turns the balloon size and margin into a box in doubled pixels, and the point
 * helpers place points relative to that box. Sums are done in 64 bits or in floating point and
 * then brought into the 32-bit range, so extreme parameters do not wrap round. Finished shapes are
 * united into one region, cut to a clip a little larger than the balloon.
 */
#include "06-text/balloon/shape/BalloonShapeContext.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/CRandom.h"
#include "02-base/math/NumberConversion.h"
#include "05-script/CScriptCommand.h"

// The sign is kept, so -1.25 gives -0.25. Infinity and NaN give 0 instead of spreading NaN into
// the coordinates.
double Frac(double v) { return std::isfinite(v) ? std::fmod(v, 1.0) : 0.0; }

// The remainder keeps the sign of a, so -30 stays -30 after the division and needs the added 360
// to become 330.
std::int32_t ReduceDegrees(std::int32_t a) {
  const std::int32_t q = a % 360;
  return q < 0 ? q + 360 : q;
}

// With a width of 100 and a margin of 18, left is 36, the box is 128 wide and its right side is at
// 164, 36 short of 200. The members are initialised in the order they are declared, so left_ must
// stay before top_, and w_ and h_ before diagonal_. The input and the generator are kept as
// references and must outlive the context.
CBalloonShapeContext::CBalloonShapeContext(const CBalloonShapeInput& input, std::int32_t width, std::int32_t height,
                                           std::int32_t margin, CRandom& random)
    : input_(input),
      random_(random),
      width_(width),
      height_(height),
      left_(ClampToInt32(2 * static_cast<std::int64_t>(margin))),
      top_(left_),
      w_(ClampToInt32(2 * static_cast<std::int64_t>(width) - 4 * static_cast<std::int64_t>(margin))),
      h_(ClampToInt32(2 * static_cast<std::int64_t>(height) - 4 * static_cast<std::int64_t>(margin))),
      diagonal_(SaturateToInt32(std::hypot(static_cast<double>(w_), static_cast<double>(h_)))),
      tail_(input.tail),
      tailAngle_(input.tailAngle),
      tailMargin_(input.tailMargin) {}

// A draw is used up only without a tail, so the later draws of the same seed differ between the
// two cases.
std::int32_t CBalloonShapeContext::Orientation() { return tail_ ? tailAngle_ : RandMod(360); }

std::int32_t CBalloonShapeContext::Rand() { return random_.Next(); }

// The draw comes before the test of n, so the number of draws does not depend on n.
std::int32_t CBalloonShapeContext::RandMod(std::int64_t n) {
  const std::int32_t r = Rand();
  return n > 0 ? static_cast<std::int32_t>(r % n) : 0;
}

std::int32_t CBalloonShapeContext::IntParam(std::string_view name, std::int32_t fallback) const {
  std::int32_t value = fallback;
  if (input_.parameters != nullptr) {
    input_.parameters->GetArgs({CArgEntry::Int(name, value), CArgEntry::End()});
  }
  return value;
}

// The value passes through a float, the fallback too, so 0.1 comes back as the nearest float and
// not as the exact double.
double CBalloonShapeContext::RealParam(std::string_view name, double fallback) const {
  auto value = static_cast<float>(fallback);
  if (input_.parameters != nullptr) {
    input_.parameters->GetArgs({CArgEntry::Float(name, value), CArgEntry::End()});
  }
  return value;
}

double CBalloonShapeContext::PercentParam(std::string_view name, double fallback) const {
  auto value = static_cast<float>(fallback);
  if (input_.parameters != nullptr) {
    input_.parameters->GetArgs({CArgEntry::Percent(name, value), CArgEntry::End()});
  }
  return value;
}

// When the argument is absent, value is left as the caller set it.
bool CBalloonShapeContext::AnyParam(std::string_view name, CScriptValue& value) const {
  const CScriptArg* arg = input_.parameters != nullptr ? input_.parameters->FindArg(name) : nullptr;
  if (arg == nullptr) {
    return false;
  }
  value = arg->GetValue();
  return true;
}

// The point is cut to integers before the offset is added, so the offset moves it by whole units.
// The sine is added and y grows downward, so th runs clockwise on the screen, against the sense of
// the tail angles.
CRegionPoint CBalloonShapeContext::EllipsePoint(double th, std::int64_t dx, std::int64_t dy) const {
  return {ClampToInt32(SaturateToInt32(cx() + rx() * std::cos(th)) + dx),
          ClampToInt32(SaturateToInt32(cy() + ry() * std::sin(th)) + dy)};
}

// The four weights sum to 1. At t = 0 the result is p0, at 1 it is p3, and at 0.5 the weights are
// 1/8, 3/8, 3/8 and 1/8.
CBalloonPointF CubicBezier(const CBalloonPointF& p0, const CBalloonPointF& p1, const CBalloonPointF& p2,
                           const CBalloonPointF& p3, double t) {
  const double u = 1.0 - t;
  const double a = u * u * u;
  const double b = 3.0 * u * u * t;
  const double c = 3.0 * u * t * t;
  const double d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

CRegionPoint RoundPoint(const CBalloonPointF& p) { return {RoundToInt(p.x), RoundToInt(p.y)}; }

// One radius serves both axes: a rho of half the diagonal lies halfway to the box ellipse in every
// direction. A box without a diagonal gives its centre, which avoids a division by 0.
CRegionPoint CBalloonShapeContext::RadialPoint(double th, double rho) const {
  if (diagonal_ <= 0) {
    return {cx(), cy()};
  }
  return {SaturateToInt32(cx() + rho * std::cos(th) * rx() / diagonal_),
          SaturateToInt32(cy() + rho * std::sin(th) * ry() / diagonal_)};
}

CRect CBalloonShapeContext::Inset(std::int64_t d) const {
  const CRect clip = Clip();
  return CRect{ClampToInt32(std::max<std::int64_t>(L() + d, clip.left)),
               ClampToInt32(std::max<std::int64_t>(T() + d, clip.top)),
               ClampToInt32(std::min<std::int64_t>(static_cast<std::int64_t>(R()) - d, clip.right)),
               ClampToInt32(std::min<std::int64_t>(static_cast<std::int64_t>(B()) - d, clip.bottom))};
}

CRect CBalloonShapeContext::Clip() const {
  // Frames drawn along the clip stay outside the balloon.
  constexpr std::int64_t kMargin = 64;
  // The margin is in generation units, so 64 is 32 pixels: a width of 100 gives a clip from -64 to
  // 264. It follows the balloon size and not the box.
  return CRect{static_cast<std::int32_t>(-kMargin), static_cast<std::int32_t>(-kMargin),
               ClampToInt32(2 * static_cast<std::int64_t>(width_) + kMargin),
               ClampToInt32(2 * static_cast<std::int64_t>(height_) + kMargin)};
}

void CBalloonShapeContext::UnitePolygon(const Points& points) {
  if (!points.empty()) {
    region_.UniteWith(Polygon(points));
  }
}
