/*
 * Builds, combines and inverts 2D affine transforms and maps points and rectangles through them.
 * Rotate, Translate and Scale each build a small matrix and append it with Multiply, so steps take
 * effect on a point in the order they are called. The mapping back goes through GetInverse, which
 * hands a singular matrix back as it is instead of failing.
 */
#include "02-base/math/CMatrix3.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/MathConstants.h"
#include "02-base/math/NumberConversion.h"

namespace {

// Returns a new matrix, so callers may assign it to one of the operands.
CMatrix3 Product(const CMatrix3& a, const CMatrix3& b) {
  return CMatrix3(a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20, a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21,
                  a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22, a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20,
                  a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21, a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22,
                  a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20, a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21,
                  a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22);
}

}  // namespace

void CMatrix3::GetInverse(CMatrix3& out) const {
  // Cofactors of the first row give the determinant (expansion along that row).
  const double c00 = m11 * m22 - m12 * m21;
  // The minus sign of this cofactor is already folded in by swapping the two products, which is
  // why the determinant is a plain sum.
  const double c01 = m12 * m20 - m10 * m22;
  const double c02 = m10 * m21 - m11 * m20;
  const double det = m00 * c00 + m01 * c01 + m02 * c02;
  if (det == 0.0) {
    out = *this;
    return;
  }
  const double inv = 1.0 / det;
  // Adjugate (transposed cofactors) times 1/det, computed in full before out is written: out may alias this.
  const CMatrix3 result(c00 * inv, (m02 * m21 - m01 * m22) * inv, (m01 * m12 - m02 * m11) * inv, c01 * inv,
                        (m00 * m22 - m02 * m20) * inv, (m02 * m10 - m00 * m12) * inv, c02 * inv,
                        (m01 * m20 - m00 * m21) * inv, (m00 * m11 - m01 * m10) * inv);
  out = result;
}

void CMatrix3::Multiply(const CMatrix3& other) { *this = Product(*this, other); }

// The other matrix acts on a point first. With a scale of 2 here and a shift of 3 in other, x = 1
// goes to (1 + 3) * 2 = 8; Multiply would give 1 * 2 + 3 = 5.
void CMatrix3::PreMultiply(const CMatrix3& other) { *this = Product(other, *this); }

// Being appended, the turn also swings an existing translation around the origin.
void CMatrix3::Rotate(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  Multiply(CMatrix3(c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0));
}

void CMatrix3::Translate(double tx, double ty) { Multiply(CMatrix3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, tx, ty, 1.0)); }

void CMatrix3::Scale(double sx, double sy) { Multiply(CMatrix3(sx, 0.0, 0.0, 0.0, sy, 0.0, 0.0, 0.0, 1.0)); }

void CMatrix3::NormalizeAxes() {
  const double lx = std::sqrt(m00 * m00 + m01 * m01);
  const double ly = std::sqrt(m10 * m10 + m11 * m11);
  // Both lengths are checked before either row is divided, so the matrix is never left half
  // normalized. A row (3, 4) has length 5 and becomes (0.6, 0.8); the translation row keeps its
  // values.
  if (lx < math::kNearZero || ly < math::kNearZero) {
    return;
  }
  m00 /= lx;
  m01 /= lx;
  m10 /= ly;
  m11 /= ly;
}

void CPoint2::Normalize() {
  const double length = std::sqrt(x * x + y * y);
  // Coordinates so small that their squares underflow, such as 1e-200, also end here.
  if (length == 0.0) {
    return;
  }
  x /= length;
  y /= length;
}

CPoint2 CPoint2::Transform(const CMatrix3& m) const {
  return CPoint2(x * m.m00 + y * m.m10 + m.m20, x * m.m01 + y * m.m11 + m.m21);
}

void CPoint2::InverseTransform(const CMatrix3& m) {
  CMatrix3 inverse;
  m.GetInverse(inverse);
  *this = Transform(inverse);
}

void InvertTransform(CMatrix3& m) {
  const CMatrix3 copy = m;
  copy.GetInverse(m);
}

void InverseTransformPoint(const CMatrix3& m, bool translationOnly, double& x, double& y) {
  if (translationOnly) {
    x -= m.m20;
    y -= m.m21;
    return;
  }
  CPoint2 p(x, y);
  p.InverseTransform(m);
  x = p.x;
  y = p.y;
}

void TransformRect(CRect& rect, const CMatrix3& m, bool translationOnly) {
  if (translationOnly) {
    // Rounding outward keeps the moved area covered: left 10 and right 20 shifted by 0.5 give 10
    // and 21.
    rect = CRect{SaturateToInt32(std::floor(rect.left + m.m20)), SaturateToInt32(std::floor(rect.top + m.m21)),
                 SaturateToInt32(std::ceil(rect.right + m.m20)), SaturateToInt32(std::ceil(rect.bottom + m.m21))};
    return;
  }
  const double l = rect.left;
  const double t = rect.top;
  const double r = rect.right;
  const double b = rect.bottom;
  // All four corners are needed, because a rotation or mirroring can make any of them the extreme
  // one. With m00 = -1 and no shift, left 2 and right 10 map to -2 and -10, so the new left is -10
  // and the new right -2.
  const CPoint2 corners[4] = {CPoint2(l, t).Transform(m), CPoint2(l, b).Transform(m), CPoint2(r, t).Transform(m),
                              CPoint2(r, b).Transform(m)};
  double minX = corners[0].x;
  double maxX = corners[0].x;
  double minY = corners[0].y;
  double maxY = corners[0].y;
  for (const CPoint2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  rect = CRect{SaturateToInt32(std::floor(minX)), SaturateToInt32(std::floor(minY)), SaturateToInt32(std::ceil(maxX)),
               SaturateToInt32(std::ceil(maxY))};
}
