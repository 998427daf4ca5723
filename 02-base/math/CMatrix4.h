#pragma once

// Double-precision 4x4 matrix of the 3D renderer in the row-vector convention: a point (x, y, z) maps to
// (x, y, z, 1) x M, so the translation sits in the last row m[3][0..2].
class CMatrix4 {
 public:
  CMatrix4();  // identity
  CMatrix4(double a00, double a01, double a02, double a03, double a10, double a11, double a12, double a13, double a20,
           double a21, double a22, double a23, double a30, double a31, double a32, double a33);

  void Assign(const CMatrix4& other) { *this = other; }
  // out = a x b; out may be a or b. Returns out.
  static CMatrix4& Product(const CMatrix4& a, const CMatrix4& b, CMatrix4& out);
  // this = this x other
  void Multiply(const CMatrix4& other);
  // Rotations about one axis; Z turns the x axis towards +y.
  void SetRotationX(double angle);
  void SetRotationY(double angle);
  void SetRotationZ(double angle);
  // this = this x (Rz(az) x Rx(ax) x Ry(ay)): a point turns about Z first, then X, then Y.
  void Rotate(double ax, double ay, double az);
  void Translate(double x, double y, double z);
  void Scale(double sx, double sy, double sz);
  double Determinant() const;
  // out = the inverse of this; a matrix whose determinant is exactly 0 is copied into out. out may be this.
  void GetInverse(CMatrix4& out) const;

  friend bool operator==(const CMatrix4&, const CMatrix4&) = default;

  double m[4][4];
};

class CVector3 {
 public:
  CVector3() = default;
  CVector3(double px, double py, double pz) : x(px), y(py), z(pz) {}

  // a - b
  static CVector3 Difference(const CVector3& a, const CVector3& b);
  // a x b
  static CVector3 Cross(const CVector3& a, const CVector3& b);
  static double Dot(const CVector3& a, const CVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  CVector3 Negate() const { return CVector3(-x, -y, -z); }
  // Unit length; a vector shorter than 2^-52 is left unchanged.
  void Normalize();
  // this = (x, y, z, 1) x m, the translation included.
  void Transform(const CMatrix4& m);
  // this = (x, y, z) x the upper-left 3x3 part of m's inverse: a direction brought back, no translation.
  void InverseTransform(const CMatrix4& m);

  friend bool operator==(const CVector3&, const CVector3&) = default;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Four plain doubles for the homogeneous product.
struct Vector4 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 0.0;
};

// out = (x, y, z, w) x m; out may be v.
void TransformVector4(const Vector4& v, const CMatrix4& m, Vector4& out);
