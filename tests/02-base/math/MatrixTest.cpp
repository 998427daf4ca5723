/*
 * Checks the 2D and 3D matrix and vector classes against values worked out by hand. Vectors are
 * rows multiplied from the left, so Scale, Rotate and Translate take effect in the order in which
 * they are called. Inverses are checked by multiplying back to the identity, and singular matrices
 * by the rule that they come back unchanged. Comparisons are exact where the result must be copied
 * or is free of rounding, and use a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "02-base/math/CMatrix3.h"
#include "02-base/math/CMatrix4.h"

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(const CMatrix3& a, const CMatrix3& b, double tolerance = 1e-12) {
  const double av[] = {a.m00, a.m01, a.m02, a.m10, a.m11, a.m12, a.m20, a.m21, a.m22};
  const double bv[] = {b.m00, b.m01, b.m02, b.m10, b.m11, b.m12, b.m20, b.m21, b.m22};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(av[i], bv[i], tolerance) << "element " << i;
  }
}

void ExpectIdentity(const CMatrix4& m, double tolerance = 1e-12) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(m.m[r][c], r == c ? 1.0 : 0.0, tolerance) << r << "," << c;
    }
  }
}

TEST(CMatrix3Test, RowVectorConventionComposesLeftToRight) {
  // Scale, then rotate by 90 degrees, then move: (1, 0) -> (2, 0) -> (0, -2) -> (10, 18).
  CMatrix3 m;
  m.Scale(2, 3);
  m.Rotate(kPi / 2);
  m.Translate(10, 20);
  const CPoint2 p = CPoint2(1, 0).Transform(m);
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 18, 1e-12);

  CMatrix3 pre;
  pre.Translate(10, 20);
  CMatrix3 scale;
  scale.Scale(2, 3);
  // PreMultiply puts its argument in front of what is already there: (1, 1) -> (2, 3) -> (12, 23).
  pre.PreMultiply(scale);  // scale first, then translate
  const CPoint2 q = CPoint2(1, 1).Transform(pre);
  EXPECT_EQ(q, CPoint2(12, 23));
}

TEST(CMatrix3Test, InverseUndoesTheMatrixAndMayAlias) {
  CMatrix3 m;
  m.Scale(2, -0.5);
  m.Rotate(0.3);
  m.Translate(7, -4);
  CMatrix3 inv;
  m.GetInverse(inv);
  CMatrix3 product = m;
  product.Multiply(inv);
  ExpectNear(product, CMatrix3());

  CMatrix3 aliased = m;
  // Input and output are the same object, so the result would differ from inv if elements were
  // overwritten while still needed.
  aliased.GetInverse(aliased);
  EXPECT_EQ(aliased, inv);

  CPoint2 p = CPoint2(3, 5).Transform(m);
  p.InverseTransform(m);
  EXPECT_NEAR(p.x, 3, 1e-12);
  EXPECT_NEAR(p.y, 5, 1e-12);
}

TEST(CMatrix3Test, SingularMatrixIsCopiedAndAppliedAsItIs) {
  // The linear part has determinant 1 * 4 - 2 * 2 = 0, so no inverse exists. The nines in out show
  // that it is really written.
  const CMatrix3 singular(1, 2, 0, 2, 4, 0, 5, 6, 1);
  CMatrix3 out(9, 9, 9, 9, 9, 9, 9, 9, 9);
  singular.GetInverse(out);
  EXPECT_EQ(out, singular);

  CPoint2 p(1, 1);
  // Without an inverse the point goes forward through the matrix: x = 1 + 2 + 5 = 8 and y = 2 + 4
  // + 6 = 12.
  p.InverseTransform(singular);
  EXPECT_EQ(p, CPoint2(1 + 2 + 5, 2 + 4 + 6));

  CMatrix3 m = singular;
  InvertTransform(m);
  EXPECT_EQ(m, singular);
}

TEST(CMatrix3Test, NormalizeAxesLeavesDegenerateMatricesAlone) {
  // The first axis (3, 4) has length 5 and becomes (0.6, 0.8), the second (0, 2) becomes (0, 1),
  // and the translation row is kept.
  CMatrix3 m(3, 4, 0, 0, 2, 0, 5, 6, 1);
  m.NormalizeAxes();
  ExpectNear(m, CMatrix3(0.6, 0.8, 0, 0, 1, 0, 5, 6, 1));

  // One axis that is too short stops the whole operation: the second axis, of length 2, is not
  // normalised either.
  const CMatrix3 tiny(1e-17, 0, 0, 0, 2, 0, 0, 0, 1);
  CMatrix3 copy = tiny;
  copy.NormalizeAxes();
  EXPECT_EQ(copy, tiny);
}

TEST(CPoint2Test, NormalizeOnlySkipsTheZeroVector) {
  // The point has no such lower limit: a length of 1e-20 is still brought to 1, and just the exact
  // zero vector is left alone.
  CPoint2 tiny(1e-20, 0);
  tiny.Normalize();
  EXPECT_EQ(tiny, CPoint2(1, 0));
  CPoint2 zero;
  zero.Normalize();
  EXPECT_EQ(zero, CPoint2());
}

TEST(TransformRectTest, TranslationRoundsOutwardAndGeneralMapsTakeTheBounds) {
  CMatrix3 shift;
  shift.Translate(0.5, 0.5);
  CRect r{0, 0, 10, 10};
  // The edges move to 0.5 and 10.5; the near ones round down to 0 and the far ones up to 11, so
  // the result covers the whole shifted area.
  TransformRect(r, shift, true);
  EXPECT_EQ(r, (CRect{0, 0, 11, 11}));

  CMatrix3 turn;
  turn.Rotate(kPi / 2);  // (x, y) -> (y, -x)
  CRect s{0, 0, 10, 20};
  TransformRect(s, turn, false);
  EXPECT_EQ(s, (CRect{0, -10, 20, 1}));  // cos(pi/2) is 6e-17, not 0: the bottom bound rounds up

  CMatrix3 huge;
  huge.Scale(1e300, 1e300);
  CRect h{-1, -1, 1, 1};
  // Bounds of 1e300 are far outside the integer range and are clamped to its ends instead of
  // overflowing.
  TransformRect(h, huge, false);
  EXPECT_EQ(h, (CRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
}

TEST(InverseTransformPointTest, TranslationOnlySubtractsWithoutReadingTheLinearPart) {
  // The factors of 5 contradict the translation-only flag on purpose: 10 - 3 = 7 and 10 - 4 = 6
  // come out just when they are ignored.
  CMatrix3 m(5, 0, 0, 0, 5, 0, 3, 4, 1);
  double x = 10;
  double y = 10;
  InverseTransformPoint(m, true, x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 6);
  // Continues from (7, 6) with the full inverse: (7 - 3) / 5 = 0.8 and (6 - 4) / 5 = 0.4.
  InverseTransformPoint(m, false, x, y);
  EXPECT_NEAR(x, 0.8, 1e-12);
  EXPECT_NEAR(y, 0.4, 1e-12);
}

TEST(CMatrix4Test, InverseDeterminantAndAliasing) {
  CMatrix4 m;
  m.Scale(2, 3, 4);
  m.Rotate(0.1, 0.2, 0.3);
  m.Translate(5, 6, 7);
  // The scale contributes 2 * 3 * 4 = 24; rotation and translation leave the determinant as it is.
  EXPECT_NEAR(m.Determinant(), 24.0, 1e-12);
  CMatrix4 inv;
  m.GetInverse(inv);
  CMatrix4 product;
  ExpectIdentity(CMatrix4::Product(m, inv, product));
  CMatrix4::Product(m, inv, m);  // out may be an input
  ExpectIdentity(m);

  // The second row is twice the first, which makes the determinant zero.
  const CMatrix4 singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_EQ(singular.Determinant(), 0.0);
  CMatrix4 out;
  singular.GetInverse(out);
  EXPECT_EQ(out, singular);
}

TEST(CMatrix4Test, RotationSensesAndOrder) {
  CMatrix4 m;
  // A positive angle about Z takes x to +y here, whereas CMatrix3::Rotate takes x to -y; angles
  // cannot be carried from one class to the other without a sign change.
  m.Rotate(0, 0, kPi / 2);
  CVector3 v(1, 0, 0);
  v.Transform(m);
  EXPECT_NEAR(v.x, 0, 1e-12);
  EXPECT_NEAR(v.y, 1, 1e-12);
  EXPECT_NEAR(v.z, 0, 1e-12);

  // Z first, then X: x -> y under Z, then y -> z under X.
  CMatrix4 zx;
  zx.Rotate(kPi / 2, 0, kPi / 2);
  CVector3 w(1, 0, 0);
  w.Transform(zx);
  EXPECT_NEAR(w.x, 0, 1e-12);
  EXPECT_NEAR(w.y, 0, 1e-12);
  EXPECT_NEAR(w.z, 1, 1e-12);

  CMatrix4 ry;
  ry.SetRotationY(kPi / 2);
  CVector3 u(1, 0, 0);
  u.Transform(ry);
  EXPECT_NEAR(u.z, -1, 1e-12);
}

TEST(CVector3Test, TransformsDirectionsAndPoints) {
  CMatrix4 m;
  m.Scale(2, 2, 2);
  m.Translate(10, 0, 0);
  CVector3 p(1, 2, 3);
  p.Transform(m);
  EXPECT_EQ(p, CVector3(12, 4, 6));
  CVector3 d(4, 4, 4);
  d.InverseTransform(m);  // no translation for directions
  EXPECT_EQ(d, CVector3(2, 2, 2));

  // With w = 0 the translation drops out, so x is 1 * 2 = 2 and not 12. Input and output are the
  // same vector.
  Vector4 h{1, 2, 3, 0};
  TransformVector4(h, m, h);
  EXPECT_EQ(h.x, 2);
  EXPECT_EQ(h.w, 0);

  EXPECT_EQ(CVector3::Difference(CVector3(5, 5, 5), CVector3(1, 2, 3)), CVector3(4, 3, 2));
  EXPECT_EQ(CVector3::Cross(CVector3(1, 0, 0), CVector3(0, 1, 0)), CVector3(0, 0, 1));
  EXPECT_EQ(CVector3::Dot(CVector3(1, 2, 3), CVector3(4, -5, 6)), 12);
  EXPECT_EQ(CVector3(1, -2, 3).Negate(), CVector3(-1, 2, -3));
  EXPECT_TRUE(CVector3(1, 2, 3) != CVector3(1, 2, 3.0000001));

  // Unlike CPoint2, CVector3 leaves very short vectors as they are, not just the zero vector.
  CVector3 tiny(1e-17, 0, 0);
  tiny.Normalize();
  EXPECT_EQ(tiny, CVector3(1e-17, 0, 0));
  CVector3 n(0, 3, 4);
  n.Normalize();
  EXPECT_EQ(n, CVector3(0, 0.6, 0.8));
}

}  // namespace
