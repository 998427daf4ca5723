/*
 * Maps points and rectangles through an affine matrix, taking a shortcut that adds only m20 and
 * m21 while translationOnly is set. Rectangles go through their corners and come back as an
 * upright bounding box, in doubles or rounded to pixels. CPlacement2D feeds this: its setters
 * store values and mark the cached transform dirty, and GetTransform rebuilds the matrix and its
 * flag together, so the shortcut agrees with the matrix.
 */
#include "03-image/core/Transform2D.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/MathConstants.h"
#include "02-base/math/NumberConversion.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

bool NearlyZero(double v) { return std::fabs(v) < math::kNearZero; }

// Whether v is a whole number of pixels within the int32 range; then offset holds it.
bool IsWholePixelOffset(double v, std::int64_t& offset) {
  // Written as a negated range test so that NaN, which fails both comparisons, is turned away too;
  // the cast below is undefined for values int32 cannot hold.
  if (!(v > -2147483649.0 && v < 2147483648.0)) {
    return false;
  }
  offset = static_cast<std::int32_t>(v);
  // The cast drops the fraction, so 3.5 becomes 3 and compares unequal, while -4.0 survives the
  // round trip.
  return static_cast<double>(offset) == v;
}

}  // namespace

void CTransform2D::TransformPoint(double& x, double& y) const {
  if (translationOnly) {
    x += m20;
    y += m21;
    return;
  }
  const CPoint2 p = CPoint2(x, y).Transform(*this);
  x = p.x;
  y = p.y;
}

void CTransform2D::TransformRectF(CRectF& rect) const {
  if (translationOnly) {
    rect.Offset(m20, m21);
    return;
  }
  const CPoint2 corners[4] = {
      CPoint2(rect.left, rect.top).Transform(*this), CPoint2(rect.right, rect.top).Transform(*this),
      CPoint2(rect.right, rect.bottom).Transform(*this), CPoint2(rect.left, rect.bottom).Transform(*this)};
  // Starts from a mapped corner, not from the old sides, because a map may swap them: mirroring x
  // turns left 2 and right 5 into -2 and -5, and the minimum and maximum restore the order as -5
  // and -2.
  rect = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const CPoint2& c : corners) {
    rect.left = std::min(rect.left, c.x);
    rect.right = std::max(rect.right, c.x);
    rect.top = std::min(rect.top, c.y);
    rect.bottom = std::max(rect.bottom, c.y);
  }
}

void CTransform2D::TransformRect(CRect& rect) const {
  // Most draws move by whole pixels: the sums are whole already, so rounding changes nothing.
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  if (translationOnly && IsWholePixelOffset(m20, dx) && IsWholePixelOffset(m21, dy)) {
    // dx and dy are 64-bit, so each sum is made in 64 bits and cannot wrap before it is clamped.
    rect = {ClampToInt32(rect.left + dx), ClampToInt32(rect.top + dy), ClampToInt32(rect.right + dx),
            ClampToInt32(rect.bottom + dy)};
    return;
  }
  CRectF f{static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.right),
           static_cast<double>(rect.bottom)};
  TransformRectF(f);
  rect = {RoundToPixel(f.left), RoundToPixel(f.top), RoundToPixel(f.right), RoundToPixel(f.bottom)};
}

int CTransform2D::ApplyOpacity(int alpha) const { return RoundToPixel(alpha * opacity); }

void CTransform2D::Compose(const CTransform2D& other) {
  if (translationOnly && other.translationOnly) {
    m20 += other.m20;
    m21 += other.m21;
  } else {
    PreMultiply(other);
    translationOnly = false;
  }
  opacity *= other.opacity;
}

bool CTransform2D::IsVisible() const {
  if (NearlyZero(opacity)) {
    return false;
  }
  // All four entries must be near zero to hide the draw; a map that flattens one axis only, such
  // as m00 = 0 with m11 = 1, still counts as visible.
  return !(NearlyZero(m00) && NearlyZero(m10) && NearlyZero(m01) && NearlyZero(m11));
}

bool CTransform2D::IsTranslationOnly() const {
  return translationOnly || (NearlyZero(m00 - 1.0) && NearlyZero(m10) && NearlyZero(m01) && NearlyZero(m11 - 1.0));
}

bool CTransform2D::IsRotated() const {
  // Normalizing takes the scale out, so only direction is compared: (2, 0) becomes (1, 0) and
  // passes, while (-1, 0) differs from 1 by 2 and counts as rotated.
  CPoint2 xAxis(m00, m01);
  xAxis.Normalize();
  if (!NearlyZero(xAxis.x - 1.0)) {
    return true;
  }
  CPoint2 yAxis(m10, m11);
  yAxis.Normalize();
  return !NearlyZero(yAxis.y - 1.0);
}

CPlacement2D::CPlacement2D(double x, double y, double opacity, double scaleX, double scaleY, double angle)
    : x_(x), y_(y), scaleX_(scaleX), scaleY_(scaleY), angle_(angle), opacity_(opacity) {}

CTransform2D CPlacement2D::GetTransform() {
  // Copied outside the dirty check because SetOpacity does not set dirty_.
  cached_.opacity = opacity_;
  if (dirty_) {
    cached_.SetIdentity();
    if (scaleX_ != 1.0 || scaleY_ != 1.0) {
      cached_.Scale(scaleX_, scaleY_);
    }
    if (angle_ != 0.0) {
      cached_.Rotate(angle_ * kRadiansPerDegree);
    }
    // Translation comes last so that x_ and y_ are neither scaled nor turned: with scale 2 and x_
    // = 10 the origin lands on 10, not 20.
    if (x_ != 0.0 || y_ != 0.0) {
      cached_.Translate(x_, y_);
    }
    cached_.translationOnly = scaleX_ == 1.0 && scaleY_ == 1.0 && angle_ == 0.0;
    dirty_ = false;
  }
  return cached_;
}

void CPlacement2D::SetPosition(double x, double y) {
  x_ = x;
  y_ = y;
  dirty_ = true;
}

void CPlacement2D::SetScale(double scaleX, double scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  dirty_ = true;
}

void CPlacement2D::SetAngle(double angle) {
  angle_ = angle;
  dirty_ = true;
}
