#pragma once

#include "02-base/math/CMatrix4.h"

// The camera matrices of the software renderer, left-handed (the camera looks along +z) in the row-vector
// convention.

// Perspective: h = 1 / tan(fov / 2), q = far / (far - near); m00 = h / aspect, m11 = h, m22 = q, m23 = 1,
// m32 = -near q. Afterwards w is the view-space z. The field of view is vertical, in radians.
CMatrix4 BuildPerspectiveMatrix(double nearZ, double farZ, double fieldOfView, double aspect);
// Orthographic: m00 = 2 / width, m11 = 2 / height, m22 = 1 / (far - near), m32 = near / (near - far), m33 = 1.
CMatrix4 BuildOrthographicMatrix(double width, double height, double nearZ, double farZ);
// From -1..1 to the screen rectangle, y growing downwards, depth mapped to minDepth..maxDepth.
CMatrix4 BuildViewportMatrix(double x, double y, double width, double height, double minDepth, double maxDepth);
// The view from eye towards target: z = normalise(target - eye), x = normalise(up x z), y = z x x as the columns,
// the last row (-x.eye, -y.eye, -z.eye, 1).
CMatrix4 BuildLookAtMatrix(const CVector3& eye, const CVector3& target, const CVector3& up);
