/*
 * Provides the 4x4 matrix and vector arithmetic for 3D transforms. Rotate, Translate and Scale
 * build a temporary matrix and append it through Multiply, so a point undergoes them in call
 * order. Determinant and GetInverse share one set of 2x2 minors. The vector functions differ in
 * how they treat translation and w: Transform adds the translation, InverseTransform leaves it
 * out, and TransformVector4 carries w through.
 */
#include "02-base/math/CMatrix4.h"

#include <cmath>

#include "02-base/math/MathConstants.h"

namespace {

// The 2x2 minors of the first two rows (s) and of the last two rows (c), shared by the determinant and the
// inverse (Laplace expansion over those row pairs).
struct Minors {
  // Numbers 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, in s and c alike. The
  // determinant and the inverse rely on this order.
  double s0, s1, s2, s3, s4, s5;
  double c0, c1, c2, c3, c4, c5;

  explicit Minors(const double (&a)[4][4])
      : s0(a[0][0] * a[1][1] - a[0][1] * a[1][0]),
        s1(a[0][0] * a[1][2] - a[0][2] * a[1][0]),
        s2(a[0][0] * a[1][3] - a[0][3] * a[1][0]),
        s3(a[0][1] * a[1][2] - a[0][2] * a[1][1]),
        s4(a[0][1] * a[1][3] - a[0][3] * a[1][1]),
        s5(a[0][2] * a[1][3] - a[0][3] * a[1][2]),
        c0(a[2][0] * a[3][1] - a[2][1] * a[3][0]),
        c1(a[2][0] * a[3][2] - a[2][2] * a[3][0]),
        c2(a[2][0] * a[3][3] - a[2][3] * a[3][0]),
        c3(a[2][1] * a[3][2] - a[2][2] * a[3][1]),
        c4(a[2][1] * a[3][3] - a[2][3] * a[3][1]),
        c5(a[2][2] * a[3][3] - a[2][3] * a[3][2]) {}

  // Each s is paired with the c of the two columns it does not use, so the indices add up to 5.
  // For a diagonal of 2, 3, 4, 1, s0 = 6 and c5 = 4 give 24 and the other terms are 0.
  double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

CMatrix4::CMatrix4() : CMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) {}

CMatrix4::CMatrix4(double a00, double a01, double a02, double a03, double a10, double a11, double a12, double a13,
                   double a20, double a21, double a22, double a23, double a30, double a31, double a32, double a33)
    : m{{a00, a01, a02, a03}, {a10, a11, a12, a13}, {a20, a21, a22, a23}, {a30, a31, a32, a33}} {}

CMatrix4& CMatrix4::Product(const CMatrix4& a, const CMatrix4& b, CMatrix4& out) {
  // Collected apart from out, since Multiply passes the same matrix as a and out and later cells
  // still need the old values.
  CMatrix4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      result.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    }
  }
  out = result;
  return out;
}

void CMatrix4::Multiply(const CMatrix4& other) { Product(*this, other, *this); }

// Replaces the whole matrix, unlike Rotate, which appends. A quarter turn takes the y axis to +z.
void CMatrix4::SetRotationX(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  *this = CMatrix4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

// A quarter turn takes the z axis to +x, hence the negative sine in the first row.
void CMatrix4::SetRotationY(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  *this = CMatrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

// The sine signs are the reverse of those in CMatrix3::Rotate, so equal angles turn opposite ways.
void CMatrix4::SetRotationZ(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  *this = CMatrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

void CMatrix4::Rotate(double ax, double ay, double az) {
  CMatrix4 rz;
  CMatrix4 rx;
  CMatrix4 ry;
  rz.SetRotationZ(az);
  rx.SetRotationX(ax);
  ry.SetRotationY(ay);
  // The order matters. With az and ax both a quarter turn, the x axis goes to +y by Z and then to
  // +z by X; with X first it would end at +y.
  rz.Multiply(rx);
  rz.Multiply(ry);
  Multiply(rz);
}

void CMatrix4::Translate(double x, double y, double z) {
  Multiply(CMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1));
}

// Also scales a translation already present: after a shift of 3, a scale of 2 takes x = 1 to 8.
void CMatrix4::Scale(double sx, double sy, double sz) {
  Multiply(CMatrix4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1));
}

double CMatrix4::Determinant() const { return Minors(m).Determinant(); }

void CMatrix4::GetInverse(CMatrix4& out) const {
  const Minors k(m);
  const double det = k.Determinant();
  if (det == 0.0) {
    out = *this;
    return;
  }
  const double inv = 1.0 / det;
  const auto& a = m;
  // Adjugate times 1/det. Result columns 0 and 1 combine rows 1 and 0 with the c minors, columns 2
  // and 3 combine rows 3 and 2 with the s minors. For the diagonal 2, 3, 4, 1 the first cell is 3
  // * 4 / 24 = 0.5.
  const CMatrix4 result((a[1][1] * k.c5 - a[1][2] * k.c4 + a[1][3] * k.c3) * inv,
                        (-a[0][1] * k.c5 + a[0][2] * k.c4 - a[0][3] * k.c3) * inv,
                        (a[3][1] * k.s5 - a[3][2] * k.s4 + a[3][3] * k.s3) * inv,
                        (-a[2][1] * k.s5 + a[2][2] * k.s4 - a[2][3] * k.s3) * inv,
                        (-a[1][0] * k.c5 + a[1][2] * k.c2 - a[1][3] * k.c1) * inv,
                        (a[0][0] * k.c5 - a[0][2] * k.c2 + a[0][3] * k.c1) * inv,
                        (-a[3][0] * k.s5 + a[3][2] * k.s2 - a[3][3] * k.s1) * inv,
                        (a[2][0] * k.s5 - a[2][2] * k.s2 + a[2][3] * k.s1) * inv,
                        (a[1][0] * k.c4 - a[1][1] * k.c2 + a[1][3] * k.c0) * inv,
                        (-a[0][0] * k.c4 + a[0][1] * k.c2 - a[0][3] * k.c0) * inv,
                        (a[3][0] * k.s4 - a[3][1] * k.s2 + a[3][3] * k.s0) * inv,
                        (-a[2][0] * k.s4 + a[2][1] * k.s2 - a[2][3] * k.s0) * inv,
                        (-a[1][0] * k.c3 + a[1][1] * k.c1 - a[1][2] * k.c0) * inv,
                        (a[0][0] * k.c3 - a[0][1] * k.c1 + a[0][2] * k.c0) * inv,
                        (-a[3][0] * k.s3 + a[3][1] * k.s1 - a[3][2] * k.s0) * inv,
                        (a[2][0] * k.s3 - a[2][1] * k.s1 + a[2][2] * k.s0) * inv);
  // Written last because a still refers to this matrix, which may be out.
  out = result;
}

CVector3 CVector3::Difference(const CVector3& a, const CVector3& b) {
  return CVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Swapping a and b flips the sign; x cross y gives +z, and parallel vectors give zero.
CVector3 CVector3::Cross(const CVector3& a, const CVector3& b) {
  return CVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void CVector3::Normalize() {
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length < math::kNearZero) {
    return;
  }
  x /= length;
  y /= length;
  z /= length;
}

void CVector3::Transform(const CMatrix4& m) {
  // The old x, y and z feed all three sums, so the results wait in temporaries. The fourth column
  // is not read and nothing is divided by w.
  const double tx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
  const double ty = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
  const double tz = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
  x = tx;
  y = ty;
  z = tz;
}

void CVector3::InverseTransform(const CMatrix4& m) {
  CMatrix4 inv;
  m.GetInverse(inv);
  // The inverse's last row is left out, so a matrix that only translates leaves the vector
  // unchanged. For a singular m, GetInverse returned m itself, and its own 3x3 part is applied.
  const double tx = x * inv.m[0][0] + y * inv.m[1][0] + z * inv.m[2][0];
  const double ty = x * inv.m[0][1] + y * inv.m[1][1] + z * inv.m[2][1];
  const double tz = x * inv.m[0][2] + y * inv.m[1][2] + z * inv.m[2][2];
  x = tx;
  y = ty;
  z = tz;
}

// A w of 1 applies the translation in full and a w of 0 drops it. The resulting w is stored as
// computed, so any perspective division is left to the caller.
void TransformVector4(const Vector4& v, const CMatrix4& m, Vector4& out) {
  Vector4 r;
  r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
  out = r;
}
