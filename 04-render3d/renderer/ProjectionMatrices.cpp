/*
 * Fills in the camera matrices from plain numbers, keeping no state; row vectors put the
 * translation in row 3.
 */
#include "04-render3d/renderer/ProjectionMatrices.h"

#include <cmath>

namespace {

// Clears only the diagonal, relying on a default CMatrix4 being zero everywhere else.
CMatrix4 Zero() {
  CMatrix4 m;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 0.0;
  return m;
}

}  // namespace

CMatrix4 BuildPerspectiveMatrix(double nearZ, double farZ, double fieldOfView, double aspect) {
  const double h = 1.0 / std::tan(fieldOfView / 2.0);
  const double q = farZ / (farZ - nearZ);
  CMatrix4 m = Zero();
  m.m[0][0] = h / aspect;
  m.m[1][1] = h;
  m.m[2][2] = q;
  m.m[2][3] = 1.0;
  // Depth runs from 0 at nearZ to 1 at farZ after the division by w: at farZ, (farZ - nearZ) * q /
  // farZ = 1.
  m.m[3][2] = -nearZ * q;
  return m;
}

CMatrix4 BuildOrthographicMatrix(double width, double height, double nearZ, double farZ) {
  CMatrix4 m = Zero();
  m.m[0][0] = 2.0 / width;
  m.m[1][1] = 2.0 / height;
  m.m[2][2] = 1.0 / (farZ - nearZ);
  m.m[3][2] = nearZ / (nearZ - farZ);
  m.m[3][3] = 1.0;
  return m;
}

CMatrix4 BuildViewportMatrix(double x, double y, double width, double height, double minDepth, double maxDepth) {
  CMatrix4 m = Zero();
  m.m[0][0] = width / 2.0;
  m.m[1][1] = -height / 2.0;
  m.m[2][2] = maxDepth - minDepth;
  m.m[3][0] = x + width / 2.0;
  m.m[3][1] = y + height / 2.0;
  m.m[3][2] = minDepth;
  m.m[3][3] = 1.0;
  return m;
}

CMatrix4 BuildLookAtMatrix(const CVector3& eye, const CVector3& target, const CVector3& up) {
  CVector3 z = CVector3::Difference(target, eye);
  z.Normalize();
  // up must not be parallel to z, or the cross product is zero and gives no direction.
  CVector3 x = CVector3::Cross(up, z);
  x.Normalize();
  const CVector3 y = CVector3::Cross(z, x);
  return CMatrix4(x.x, y.x, z.x, 0.0, x.y, y.y, z.y, 0.0, x.z, y.z, z.z, 0.0, -CVector3::Dot(x, eye),
                  -CVector3::Dot(y, eye), -CVector3::Dot(z, eye), 1.0);
}
