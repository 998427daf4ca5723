#pragma once

#include <cstdint>

#include "02-base/math/CMatrix3.h"
#include "02-base/math/CMatrix4.h"

// Points and tangents of the cubic segments that motions follow. Each takes four control points and t (normally
// 0..1); the same weights apply to every coordinate. Tangents are the derivatives of the points in t.

struct CurveControlPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// P0, T0, P1, T1: two points and their tangents.
CPoint2 HermitePoint(const CurveControlPoint& p0, const CurveControlPoint& t0, const CurveControlPoint& p1,
                     const CurveControlPoint& t1, double t);
CPoint2 HermiteTangent(const CurveControlPoint& p0, const CurveControlPoint& t0, const CurveControlPoint& p1,
                       const CurveControlPoint& t1, double t);

CPoint2 BezierPoint(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                    const CurveControlPoint& p3, double t);
CPoint2 BezierTangent(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                      const CurveControlPoint& p3, double t);

// Uniform cubic B-spline segment.
CPoint2 BSplinePoint(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                     const CurveControlPoint& p3, double t);
CPoint2 BSplineTangent(const CurveControlPoint& p0, const CurveControlPoint& p1, const CurveControlPoint& p2,
                       const CurveControlPoint& p3, double t);
CVector3 BSplinePoint3(const CVector3& p0, const CVector3& p1, const CVector3& p2, const CVector3& p3, double t);
