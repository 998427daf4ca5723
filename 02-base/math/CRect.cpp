/*
 * Rounds, clips and grows rectangles of doubles, and tests points against the ellipse inscribed in
 * one.
 */
#include "02-base/math/CRect.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/MathConstants.h"
#include "02-base/math/NumberConversion.h"

namespace {}  // namespace

CRect CRectF::ToOuterRect() const {
  // Rounding comes before the conversion, which truncates toward zero: a left of -0.5 must become
  // -1, not 0.
  return CRect{SaturateToInt32(std::floor(left)), SaturateToInt32(std::floor(top)), SaturateToInt32(std::ceil(right)),
               SaturateToInt32(std::ceil(bottom))};
}

bool CRectF::IntersectInPlace(const CRectF& other) {
  left = std::max(left, other.left);
  top = std::max(top, other.top);
  right = std::min(right, other.right);
  bottom = std::min(bottom, other.bottom);
  return left < right && top < bottom;
}

void CRectF::Extend(double x, double y) {
  if (IsEmpty()) {
    left = x;
    right = x + 1.0;
    top = y;
    bottom = y + 1.0;
    return;
  }
  if (x < left) {
    left = x;
  } else if (x > right) {
    right = x;
  }
  if (y < top) {
    top = y;
  } else if (y > bottom) {
    bottom = y;
  }
}

bool PointInEllipse(double x, double y, const CRectF& rect) {
  if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) {
    return false;
  }
  const double rx = (rect.right - rect.left) / 2.0;
  // Radii this small count as no ellipse; the same check on ry keeps the division below away from
  // zero.
  if (rx < math::kNearZero) {
    return false;
  }
  const double ry = (rect.bottom - rect.top) / 2.0;
  if (ry < math::kNearZero) {
    return false;
  }
  const double dx = x - (rect.left + rect.right) / 2.0;
  // Scaling dy by rx / ry turns the ellipse into a circle of radius rx: with radii 4 and 2, a dy
  // of 1 counts as 2.
  const double dy = (y - (rect.top + rect.bottom) / 2.0) * rx / ry;
  return std::sqrt(dx * dx + dy * dy) <= rx;
}
