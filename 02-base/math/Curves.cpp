/*
 * Evaluates cubic curve segments and their derivatives. Each curve type has one function that
 * turns t into four point weights and another for the tangent weights; the public functions pass
 * these to Blend with the control points in matching order. Nothing clamps t, so values outside 0
 * to 1 extrapolate the cubic.
 */
#include "02-base/math/Curves.h"

#include <array>

namespace {

using Weights = std::array<double, 4>;

CPoint2 Blend(const Weights& w, const CurveControlPoint& a, const CurveControlPoint& b, const CurveControlPoint& c,
              const CurveControlPoint& d) {
  return CPoint2(w[0] * a.x + w[1] * b.x + w[2] * c.x + w[3] * d.x, w[0] * a.y + w[1] * b.y + w[2] * c.y + w[3] * d.y);
}

// Weights are in the order P0, T0, P1, T1. They are (1, 0, 0, 0) at t = 0 and (0, 0, 1, 0) at t =
// 1, so the curve meets both points.
Weights HermiteWeights(double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  return {2 * t3 - 3 * t2 + 1, t3 - 2 * t2 + t, 3 * t2 - 2 * t3, t3 - t2};
}

// Gives (0, 1, 0, 0) at t = 0 and (0, 0, 0, 1) at t = 1: exactly T0 and T1.
Weights HermiteTangentWeights(double t) {
  const double t2 = t * t;
  return {6 * t2 - 6 * t, 3 * t2 - 4 * t + 1, 6 * t - 6 * t2, 3 * t2 - 2 * t};
}

Weights BezierWeights(double t) {
  const double u = 1 - t;
  return {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
}

// At t = 0 the weights are (-3, 3, 0, 0), so the tangent is three times p1 - p0; at t = 1 it is
// three times p3 - p2.
Weights BezierTangentWeights(double t) {
  const double u = 1 - t;
  return {-3 * u * u, 9 * t * t - 12 * t + 3, 6 * t - 9 * t * t, 3 * t * t};
}

// At t = 0 the weights are 1/6, 4/6, 1/6 and 0, so the curve generally misses its control points.
// At t = 1 they are 0, 1/6, 4/6 and 1/6, which is where a segment starting one control point later
// begins.
Weights BSplineWeights(double t) {
  const double u = 1 - t;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return {u * u * u / 6, (3 * t3 - 6 * t2 + 4) / 6, (-3 * t3 + 3 * t2 + 3 * t + 1) / 6, t3 / 6};
}

Weights BSplineTangentWeights(double t) {
  const double u = 1 - t;
  const double t2 = t * t;
  return {-(u * u) / 2, (9 * t2 - 12 * t) / 6, (-9 * t2 + 6 * t + 3) / 6, t2 / 2};
}

}  // namespace

CPoint2 HermitePoint(const CurveControlPoint& p0, const CurveControlPoint& t0, const CurveControlPoint& p1,
                     const CurveControlPoint& t1, double t) {
  return Blend(HermiteWeights(t), p0, t0, p1, t1);
}

CPoint2 HermiteTangent(const CurveControlPoint& p0, const CurveControlPoint& t0, const CurveControlPoint& p1,
                       const CurveControlPoint& t1, double t) {
  return Blend(HermiteTangentWeights(t), p0, t0, p1, t1);
}

CPoint2 BezierPoint(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                    const CurveControlPoint& p3, double t) {
  return Blend(BezierWeights(t), p0, p1, p2, p3);
}

CPoint2 BezierTangent(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                      const CurveControlPoint& p3, double t) {
  return Blend(BezierTangentWeights(t), p0, p1, p2, p3);
}

CPoint2 BSplinePoint(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                     const CurveControlPoint& p3, double t) {
  return Blend(BSplineWeights(t), p0, p1, p2, p3);
}

CPoint2 BSplineTangent(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                       const CurveControlPoint& p3, double t) {
  return Blend(BSplineTangentWeights(t), p0, p1, p2, p3);
}

CVector3 BSplinePoint3(const CVector3& p0, const CVector3& p1, const CVector3& p2, const CVector3& p3, double t) {
  // Blend takes only two-coordinate integer points, so the sum is written out here for three
  // coordinates.
  const Weights w = BSplineWeights(t);
  return CVector3(w[0] * p0.x + w[1] * p1.x + w[2] * p2.x + w[3] * p3.x,
                  w[0] * p0.y + w[1] * p1.y + w[2] * p2.y + w[3] * p3.y,
                  w[0] * p0.z + w[1] * p1.z + w[2] * p2.z + w[3] * p3.z);
}
