/*
 * Checks the 2D transform: what it counts as visible, as a pure translation or as rotated, how
 * composing, mapping and inverting behave, and how a placement builds one from position, scale and
 * angle. The helpers at the top give inputs with the translation flag either left set or cleared,
 * because the flag and the matrix values are judged separately. Most expected values are exact in
 * binary, so plain equality is enough; the turned placement allows 1e-12.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "03-image/core/Transform2D.h"

namespace {

CTransform2D TranslationOf(double x, double y) {
  CTransform2D t;
  t.m20 = x;
  t.m21 = y;
  return t;
}

// Only the matrix part is assigned, so opacity keeps its default and the flag has to be cleared by
// hand. IsTranslationOnly() can then answer true solely from the matrix values.
CTransform2D General(const CMatrix3& m) {
  CTransform2D t;
  static_cast<CMatrix3&>(t) = m;
  t.translationOnly = false;
  return t;
}

CMatrix3 ScaleMatrix(double sx, double sy) {
  CMatrix3 m;
  m.Scale(sx, sy);
  return m;
}

CMatrix3 RotationMatrix(double degrees) {
  CMatrix3 m;
  m.Rotate(degrees * std::numbers::pi / 180.0);
  return m;
}

TEST(Transform2DTest, IdentityAndOpacity) {
  CTransform2D t;
  EXPECT_TRUE(t.IsVisible());
  EXPECT_TRUE(t.IsTranslationOnly());
  EXPECT_FALSE(t.IsRotated());
  EXPECT_EQ(t.ApplyOpacity(200), 200);
  t.opacity = 0.5;
  EXPECT_EQ(t.ApplyOpacity(255), 128) << "127.5 rounds up";
  EXPECT_EQ(t.ApplyOpacity(1), 1);
}

TEST(Transform2DTest, Visibility) {
  CTransform2D faint;
  // An opacity above zero still counts as invisible when it is this small, so the check is not a
  // plain comparison with zero.
  faint.opacity = 1e-17;
  EXPECT_FALSE(faint.IsVisible());
  EXPECT_FALSE(General(ScaleMatrix(0, 0)).IsVisible());
  EXPECT_TRUE(General(ScaleMatrix(2, 2)).IsVisible());
}

TEST(Transform2DTest, ClassificationTable) {
  CMatrix3 shear;
  shear.m10 = 0.5;
  struct Case {
    const char* name;
    CMatrix3 m;
    bool translationOnly;
    bool rotated;
  };
  // A negative scale on one axis reports as rotated although no angle is involved, and so does a
  // single off-diagonal term.
  const Case cases[] = {
      {"scale", ScaleMatrix(2, 3), false, false},
      {"mirror x", ScaleMatrix(-1, 1), false, true},
      {"mirror y", ScaleMatrix(1, -1), false, true},
      {"rotate 30", RotationMatrix(30), false, true},
      {"shear", shear, false, true},
      {"identity, flag clear", CMatrix3(), true, false},
  };
  for (const Case& c : cases) {
    const CTransform2D t = General(c.m);
    EXPECT_EQ(t.IsTranslationOnly(), c.translationOnly) << c.name;
    EXPECT_EQ(t.IsRotated(), c.rotated) << c.name;
  }
}

TEST(Transform2DTest, ComposeTranslationsKeepsTheFlag) {
  CTransform2D a = TranslationOf(10, 0);
  a.opacity = 0.5;
  CTransform2D b = TranslationOf(0, 5);
  b.opacity = 0.5;
  a.Compose(b);
  EXPECT_TRUE(a.translationOnly);
  EXPECT_EQ(a.m20, 10);
  EXPECT_EQ(a.m21, 5);
  EXPECT_EQ(a.opacity, 0.25);
}

TEST(Transform2DTest, ComposeMapsByOtherFirst) {
  CTransform2D scale = General(ScaleMatrix(2, 2));
  scale.Compose(TranslationOf(5, 0));
  EXPECT_FALSE(scale.translationOnly);
  double x = 1;
  double y = 0;
  scale.TransformPoint(x, y);
  // (1 + 5) × 2 = 12; scaling first would give 1 × 2 + 5 = 7.
  EXPECT_EQ(x, 12) << "(1, 0) moved to (6, 0), then scaled";
  EXPECT_EQ(y, 0);

  // A general partner clears the flag whatever the product; the test still sees an identity linear part.
  CTransform2D move = TranslationOf(3, 4);
  move.Compose(General(CMatrix3()));
  EXPECT_FALSE(move.translationOnly);
  EXPECT_TRUE(move.IsTranslationOnly());
}

TEST(Transform2DTest, PointsAndRectangles) {
  const CTransform2D move = TranslationOf(2.25, -1.5);
  double x = 1;
  double y = 1;
  move.TransformPoint(x, y);
  EXPECT_EQ(x, 3.25);
  EXPECT_EQ(y, -0.5);
  CRect r{0, 0, 10, 10};
  move.TransformRect(r);
  // Left 2.25 gives floor(2.75) = 2 and top -1.5 gives floor(-1) = -1, so halves go up below zero
  // too.
  EXPECT_EQ(r, (CRect{2, -1, 12, 9})) << "floor(v + 0.5) on every side";
  CRectF rf{0, 0, 10, 10};
  move.TransformRectF(rf);
  EXPECT_EQ(rf.left, 2.25);
  EXPECT_EQ(rf.bottom, 8.5);

  const CTransform2D quarter = General(RotationMatrix(90));
  CRect rotated{0, 0, 10, 10};
  quarter.TransformRect(rotated);
  // A quarter turn sends (x, y) to (y, -x), so corner (10, 10) lands at (10, -10) and the sides
  // are ordered again. Rounding absorbs the tiny error in the cosine of 90 degrees.
  EXPECT_EQ(rotated, (CRect{0, -10, 10, 0}));

  // The outer-bounds form rounds outward instead.
  CRect outer{0, 0, 10, 10};
  TransformRect(outer, TranslationOf(0.5, 0.5));
  // Left goes down from 0.5 to 0 and right goes up from 10.5 to 11.
  EXPECT_EQ(outer, (CRect{0, 0, 11, 11}));
  double bx = 11;
  double by = 3;
  InverseTransformPoint(General(ScaleMatrix(2, 2)), bx, by);
  EXPECT_EQ(bx, 5.5);
  EXPECT_EQ(by, 1.5);
}

TEST(Transform2DTest, PlacementBuildsScaleRotateTranslate) {
  CPlacement2D identity(0, 0, 1, 1, 1, 0);
  const CTransform2D t = identity.GetTransform();
  EXPECT_TRUE(t.translationOnly);
  EXPECT_EQ(static_cast<const CMatrix3&>(t), CMatrix3());
  EXPECT_FALSE(identity.IsDirty());

  CPlacement2D p(10, 20, 0.75, 2, 2, 90);
  CTransform2D placed = p.GetTransform();
  EXPECT_FALSE(placed.translationOnly);
  EXPECT_EQ(placed.opacity, 0.75);
  double x = 1;
  double y = 0;
  placed.TransformPoint(x, y);
  EXPECT_NEAR(x, 10, 1e-12) << "(1, 0) scaled to (2, 0), turned to (0, -2), moved";
  EXPECT_NEAR(y, 18, 1e-12);

  p.SetOpacity(0.25);
  EXPECT_FALSE(p.IsDirty()) << "opacity alone needs no rebuild";
  EXPECT_EQ(p.GetTransform().opacity, 0.25);
  // Back to neutral values, one setter at a time; the rebuild must set translationOnly again after
  // the scaled and turned state had cleared it.
  p.SetPosition(0, 0);
  p.SetScale(1, 1);
  p.SetAngle(0);
  EXPECT_TRUE(p.IsDirty());
  const CTransform2D rebuilt = p.GetTransform();
  EXPECT_TRUE(rebuilt.translationOnly);
  EXPECT_EQ(static_cast<const CMatrix3&>(rebuilt), CMatrix3());
}

}  // namespace
