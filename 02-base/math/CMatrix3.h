#pragma once

#include "02-base/math/CRect.h"

// Double-precision 2D affine matrix in the row-vector convention: a point (x, y) maps to
// (x*m00 + y*m10 + m20, x*m01 + y*m11 + m21), so applying A first and then B is A x B.
class CMatrix3 {
 public:
  CMatrix3() = default;
  CMatrix3(double a00, double a01, double a02, double a10, double a11, double a12, double a20, double a21, double a22)
      : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12), m20(a20), m21(a21), m22(a22) {}

  void SetIdentity() { *this = CMatrix3(); }
  // out = the inverse of this; a matrix whose determinant is exactly 0 is copied into out unchanged. out may be
  // this.
  void GetInverse(CMatrix3& out) const;
  // this = this x other
  void Multiply(const CMatrix3& other);
  // this = other x this
  void PreMultiply(const CMatrix3& other);
  // this = this x R(angle in radians); (1, 0) goes to (cos a, -sin a): counterclockwise on a y-down screen.
  void Rotate(double angle);
  void Translate(double tx, double ty);
  void Scale(double sx, double sy);
  // Scales both axis rows to unit length; leaves the matrix alone when either is shorter than 2^-52.
  void NormalizeAxes();

  friend bool operator==(const CMatrix3&, const CMatrix3&) = default;

  double m00 = 1.0, m01 = 0.0, m02 = 0.0;
  double m10 = 0.0, m11 = 1.0, m12 = 0.0;
  double m20 = 0.0, m21 = 0.0, m22 = 1.0;
};

// A 2D point of doubles.
class CPoint2 {
 public:
  CPoint2() = default;
  CPoint2(double px, double py) : x(px), y(py) {}

  // Unit length; a length of exactly 0 leaves the point unchanged.
  void Normalize();
  // The point mapped through the matrix (its third column is not used).
  CPoint2 Transform(const CMatrix3& m) const;
  // this = this mapped through the inverse of m (through m itself when m is singular).
  void InverseTransform(const CMatrix3& m);

  friend bool operator==(const CPoint2&, const CPoint2&) = default;

  double x = 0.0;
  double y = 0.0;
};

// Replaces the matrix by its inverse; a singular matrix stays as it was.
void InvertTransform(CMatrix3& m);

// The two forms of a 2D transform (CTransform2D keeps a CMatrix3 and a translation-only flag, whose linear part is
// then the identity and is not read).

// Maps (x, y) back through the transform: a pure translation is subtracted, otherwise the point goes through the
// inverse matrix (CPoint2::InverseTransform).
void InverseTransformPoint(const CMatrix3& m, bool translationOnly, double& x, double& y);

// Replaces rect by the outer integer bounds of its image: floor of the smallest and ceil of the largest corner
// coordinates (for a pure translation, each side moved and rounded outward the same way).
void TransformRect(CRect& rect, const CMatrix3& m, bool translationOnly);
