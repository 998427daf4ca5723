/*
 * Checks rectangles, number conversion, ellipse hits, lookup tables and curves on worked values.
 * Integer rectangles are half-open, with the right and bottom edges excluded, and floating-point
 * ones turn into them by rounding outward. Doubles beyond the integer range saturate. Curve points
 * are checked at the ends of their segments, and tangents against numeric derivatives of the
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "02-base/math/CRect.h"
#include "02-base/math/Curves.h"
#include "02-base/math/MathTables.h"
#include "02-base/math/NumberConversion.h"

namespace {

TEST(CRectTest, UnionIgnoresEmptyRectangles) {
  // Zero width is enough to be empty, whatever the height, and so is a bottom above the top. If
  // both rectangles are empty the result is all zeros, not one of the inputs.
  EXPECT_EQ(CRect::Union(CRect{0, 0, 0, 5}, CRect{1, 1, 3, 3}), (CRect{1, 1, 3, 3}));
  EXPECT_EQ(CRect::Union(CRect{1, 1, 3, 3}, CRect{5, 5, 5, 2}), (CRect{1, 1, 3, 3}));
  EXPECT_EQ(CRect::Union(CRect{4, 4, 4, 4}, CRect{9, 9, 1, 1}), (CRect{0, 0, 0, 0}));
  EXPECT_EQ(CRect::Union(CRect{0, 5, 2, 6}, CRect{-3, 1, 1, 2}), (CRect{-3, 1, 2, 6}));
}

TEST(CRectTest, ContainsIsHalfOpen) {
  const CRect r{0, 0, 10, 5};
  EXPECT_TRUE(r.ContainsPoint(0, 0));
  EXPECT_TRUE(r.ContainsPoint(9, 4));
  EXPECT_FALSE(r.ContainsPoint(10, 0));
  EXPECT_FALSE(r.ContainsPoint(0, 5));
}

TEST(CRectTest, IntersectGivesZeroRectWhenApart) {
  CRect out{7, 7, 7, 7};
  // The rectangles share just the edge x = 10, which belongs to the second alone, so they do not
  // meet; out loses its sevens.
  EXPECT_FALSE(CRect::Intersect(CRect{0, 0, 10, 10}, CRect{10, 0, 20, 10}, out));
  EXPECT_EQ(out, CRect{});
  CRect a{0, 0, 10, 10};
  // The output may be one of the inputs. Larger near edges and smaller far edges give 5, 0, 10 and
  // 8.
  EXPECT_TRUE(CRect::Intersect(a, CRect{5, -5, 20, 8}, a));
  EXPECT_EQ(a, (CRect{5, 0, 10, 8}));
}

TEST(CRectFTest, OuterRectEmptinessAndClipping) {
  EXPECT_EQ((CRectF{0.5, 0.5, 1.5, 1.5}.ToOuterRect()), (CRect{0, 0, 2, 2}));
  // Near edges round down (-0.5 to -1, -1.5 to -2), 3e10 saturates and NaN becomes 0.
  EXPECT_EQ((CRectF{-0.5, -1.5, 3e10, NAN}.ToOuterRect()), (CRect{-1, -2, INT32_MAX, 0}));
  CRectF r{1, 2, 3, 4};
  EXPECT_FALSE(r.IsEmpty());
  r.SetEmpty();
  EXPECT_TRUE(r.IsEmpty());
  CRectF c{0, 0, 10, 10};
  EXPECT_TRUE(c.IntersectInPlace(CRectF{5, 5, 20, 20}));
  EXPECT_FALSE(c.IntersectInPlace(CRectF{20, 0, 30, 10}));
  EXPECT_EQ(c.left, 20);  // written whatever the outcome
  c.Offset(1, 2);
  // The first intersection left top at 5, the failed one kept the larger of 5 and 0, and the
  // offset added 2.
  EXPECT_EQ(c.top, 7);
}

TEST(CRectFTest, ExtendTakesInPoints) {
  CRectF r;
  r.Extend(5, 5);  // an empty rectangle becomes the point's pixel
  EXPECT_EQ((CRect{5, 5, 6, 6}), r.ToOuterRect());
  // Growing puts the edge on the coordinate itself, so bottom becomes 9 and not 10; the extra unit
  // is added just when an empty rectangle starts.
  r.Extend(2, 9);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 9);
  r.Extend(10, 1);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.top, 1);
  r.Extend(4, 4);  // inside: unchanged
  EXPECT_EQ((CRect{2, 1, 10, 9}), r.ToOuterRect());
  CRectF line{3, 3, 3, 8};  // zero width counts as empty and restarts at the point
  line.Extend(0, 0);
  EXPECT_EQ((CRect{0, 0, 1, 1}), line.ToOuterRect());
}

TEST(NumberConversionTest, SaturatesAndTruncates) {
  // Truncation goes toward zero, so -2.7 gives -2, unlike the rounding down of ToOuterRect.
  EXPECT_EQ(SaturateToInt32(-2.7), -2);
  EXPECT_EQ(SaturateToInt32(2.7), 2);
  EXPECT_EQ(SaturateToInt32(1e20), INT32_MAX);
  EXPECT_EQ(SaturateToInt32(-1e20), INT32_MIN);
  EXPECT_EQ(SaturateToInt32(NAN), 0);
  EXPECT_EQ(SaturateToInt32(-INFINITY), INT32_MIN);
}

TEST(PointInEllipseTest, CentreEdgesAndDegenerateRects) {
  // A width of 0.1 would vanish if the rectangle were rounded to integers first; zero width
  // contains nothing.
  EXPECT_TRUE(PointInEllipse(0.05, 5, CRectF{0, 0, 0.1, 10}));
  EXPECT_FALSE(PointInEllipse(0, 0, CRectF{0, 0, 0, 10}));
  const CRectF r{0, 0, 20, 10};
  EXPECT_TRUE(PointInEllipse(0, 5, r));    // leftmost point of the ellipse
  // Scaled by the radii 10 and 5, the distance from the centre is 0.9² + 0.8² = 1.45, which is
  // over 1.
  EXPECT_FALSE(PointInEllipse(1, 1, r));   // inside the rectangle, outside the ellipse
  EXPECT_FALSE(PointInEllipse(20, 5, r));  // right edge is outside
}

TEST(MathTablesTest, ReciprocalAndSineEntries) {
  const ReciprocalTable& rec = GetReciprocalTable();
  EXPECT_EQ(rec[0], 0u);
  EXPECT_EQ(rec[1], 65536u);
  // Entries are 65536 / n rounded down, here from 21845.33; entry 0 holds 0 in place of a division
  // by zero.
  EXPECT_EQ(rec[3], 21845u);
  EXPECT_EQ(rec[256], 256u);
  EXPECT_EQ(SineOfStep(0), 0.0);
  // A full turn has 4096 steps, so 1024 is a quarter turn.
  EXPECT_EQ(SineOfStep(1024), 1.0);
  EXPECT_EQ(CosineOfStep(0), 1.0);
  // The cosine is the sine 1024 steps further on: 4095 + 1024 = 5119. The exact comparison holds
  // the angle to that value, without wrapping to 1023, which could differ in the last bits.
  EXPECT_EQ(CosineOfStep(4095), std::sin(5119 * 2.0 * std::numbers::pi / 4096));
  EXPECT_NEAR(CosineOfStep(4095), std::cos(2 * std::numbers::pi * 4095 / 4096), 1e-15);
}

TEST(CurvesTest, SegmentsEndOnTheirEndPoints) {
  const CurveControlPoint a{0, 0}, b{10, 20}, c{30, -10}, d{40, 40};
  EXPECT_EQ(HermitePoint(a, b, c, d, 0), CPoint2(0, 0));
  // The Hermite segment ends on the third point and the Bezier segment on the fourth. The B-spline
  // passes through neither end: at 0 it is (a + 4b + c) / 6 and at 1 it is (b + 4c + d) / 6.
  EXPECT_EQ(HermitePoint(a, b, c, d, 1), CPoint2(30, -10));
  EXPECT_EQ(BezierPoint(a, b, c, d, 0), CPoint2(0, 0));
  EXPECT_EQ(BezierPoint(a, b, c, d, 1), CPoint2(40, 40));
  const CPoint2 s0 = BSplinePoint(a, b, c, d, 0);
  EXPECT_NEAR(s0.x, (0 + 4 * 10 + 30) / 6.0, 1e-12);
  EXPECT_NEAR(s0.y, (0 + 4 * 20 - 10) / 6.0, 1e-12);
  const CPoint2 s1 = BSplinePoint(a, b, c, d, 1);
  EXPECT_NEAR(s1.x, (10 + 4 * 30 + 40) / 6.0, 1e-12);
  EXPECT_NEAR(s1.y, (20 - 4 * 10 + 40) / 6.0, 1e-12);
  const CVector3 v = BSplinePoint3(CVector3(0, 0, 6), CVector3(6, 0, 0), CVector3(0, 6, 0), CVector3(0, 0, 0), 0);
  EXPECT_NEAR(v.x, 4, 1e-12);
  EXPECT_NEAR(v.y, 1, 1e-12);
  EXPECT_NEAR(v.z, 1, 1e-12);
}

TEST(CurvesTest, TangentsAreTheDerivativesOfThePoints) {
  const CurveControlPoint a{3, -7}, b{12, 25}, c{-30, 14}, d{41, 9};
  using PointFn = CPoint2 (*)(const CurveControlPoint&, const CurveControlPoint&, const CurveControlPoint&,
                              const CurveControlPoint&, double);
  const struct {
    PointFn point;
    PointFn tangent;
  } kCurves[] = {{HermitePoint, HermiteTangent}, {BezierPoint, BezierTangent}, {BSplinePoint, BSplineTangent}};
  for (const auto& curve : kCurves) {
    for (double t : {0.0, 0.25, 0.6, 1.0}) {
      const double h = 1e-6;
      // A central difference approximates the derivative. At t = 0 and t = 1 one sample lies 1e-6
      // outside the segment, so the point functions must not clamp t, or the difference would come
      // out at about half.
      const CPoint2 lo = curve.point(a, b, c, d, t - h);
      const CPoint2 hi = curve.point(a, b, c, d, t + h);
      const CPoint2 tan = curve.tangent(a, b, c, d, t);
      EXPECT_NEAR(tan.x, (hi.x - lo.x) / (2 * h), 1e-5) << t;
      EXPECT_NEAR(tan.y, (hi.y - lo.y) / (2 * h), 1e-5) << t;
    }
  }
}

}  // namespace
