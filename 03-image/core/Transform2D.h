#pragma once

#include "02-base/math/CMatrix3.h"
#include "02-base/math/CRect.h"

// The geometry and opacity of one draw: an affine matrix (row vectors, row 2 holds the translation), an opacity
// factor applied to every alpha drawn through it, and a flag that marks a pure translation so that drawing can take
// the unscaled path. The flag is trusted: a transform whose flag is set must have an identity linear part.
class CTransform2D : public CMatrix3 {
 public:
  CTransform2D() = default;

  // translation-only: x += m20, y += m21; otherwise the full product.
  void TransformPoint(double& x, double& y) const;
  // The bounding box of the four mapped corners, unrounded.
  void TransformRectF(CRectF& rect) const;
  // The bounding box of the four mapped corners, each side rounded by floor(v + 0.5).
  void TransformRect(CRect& rect) const;
  // floor(alpha * opacity + 0.5)
  int ApplyOpacity(int alpha) const;
  // A point is first mapped by other, then by this. Two translations add and keep the flag; any other pair clears
  // it. Opacities multiply.
  void Compose(const CTransform2D& other);
  // False when the opacity is nearly 0 or the linear part is degenerate.
  bool IsVisible() const;
  // The flag, or a linear part within 2^-52 of the identity.
  bool IsTranslationOnly() const;
  // False only for a pure scale (with translation) whose axes keep their directions; mirrored, rotated and sheared
  // maps give true.
  bool IsRotated() const;

  double opacity = 1.0;
  bool translationOnly = true;
};

// The outer integer bounds (floor, ceil) of the rectangle's image, and the inverse mapping of a point.
inline void TransformRect(CRect& rect, const CTransform2D& transform) {
  TransformRect(rect, transform, transform.translationOnly);
}
inline void InverseTransformPoint(const CTransform2D& transform, double& x, double& y) {
  InverseTransformPoint(transform, transform.translationOnly, x, y);
}

// Position, scale, rotation and opacity, with the matching transform built on demand: a point is scaled about the
// origin, then rotated about it, then moved to (x, y).
class CPlacement2D {
 public:
  explicit CPlacement2D(double x = 0.0, double y = 0.0, double opacity = 1.0, double scaleX = 1.0, double scaleY = 1.0,
                        double angle = 0.0);

  // The transform, its matrix rebuilt when a geometric value changed since the last call; the opacity is taken on
  // every call.
  CTransform2D GetTransform();

  double GetX() const { return x_; }
  double GetY() const { return y_; }
  double GetScaleX() const { return scaleX_; }
  double GetScaleY() const { return scaleY_; }
  double GetAngle() const { return angle_; }
  double GetOpacity() const { return opacity_; }
  bool IsDirty() const { return dirty_; }

  void SetPosition(double x, double y);
  void SetScale(double scaleX, double scaleY);
  // Degrees.
  void SetAngle(double angle);
  void SetOpacity(double opacity) { opacity_ = opacity; }

 private:
  double x_;
  double y_;
  double scaleX_;
  double scaleY_;
  double angle_;
  double opacity_;
  bool dirty_ = true;
  CTransform2D cached_;
};
