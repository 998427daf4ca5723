/*
 * Builds an adaptive node's content matrix from its global scale, reference size and own
 * placement. The global matrix gives the scaled length of the reference part, from which each axis
 * gets its factor. The placement's linear part and translation enter the product separately, so
 * the order of the multiplications matters.
 */
#include "09-scene/node/AdaptiveMatrix.h"

#include <cmath>

#include "09-scene/node/CNodeBase.h"

namespace {

CMatrix3 ScaleMatrix(double sx, double sy) { return CMatrix3(sx, 0, 0, 0, sy, 0, 0, 0, 1); }

CMatrix3 Linear(CMatrix3 m) {
  m.m20 = 0.0;
  m.m21 = 0.0;
  return m;
}

double Ratio(double numerator, double denominator) { return denominator != 0.0 ? numerator / denominator : 1.0; }

}  // namespace

CTransform2D& ComputeAdaptiveMatrix(CNodeBase& node, std::int32_t width, std::int32_t height,
                                    const AdaptiveSize& adaptive, CTransform2D& out) {
  CTransform2D global;
  node.ComputeGlobalMatrix(global);
  // The length of a matrix row is the scale along that axis, which stays right under rotation.
  const double lenX = adaptive.referenceW * std::hypot(global.m00, global.m01);
  const double lenY = adaptive.referenceH * std::hypot(global.m10, global.m11);
  // Width 100 with reference 40 at scale 2: lenX is 80 and keepX is (100 - 40 + 80) / 100 = 1.4,
  // so the node covers 140 pixels, not 200.
  const double keepX = Ratio(width - adaptive.referenceW + lenX, width);
  const double keepY = Ratio(height - adaptive.referenceH + lenY, height);
  const double gx = Ratio(lenX, adaptive.referenceW);
  const double gy = Ratio(lenY, adaptive.referenceH);

  // L: the origin, then the placement; its translation (T) and its linear part (R) are taken apart.
  CPlacement2D placement(node.GetPosX(), node.GetPosY(), node.GetOpacity(), node.GetScaleX(), node.GetScaleY(),
                         node.GetAngle());
  CTransform2D place = placement.GetTransform();
  if (node.IsOriginOn()) {
    CPlacement2D origin(node.GetOriginTranslationX(), node.GetOriginTranslationY());
    place = ThenTransform(origin.GetTransform(), place);
  }
  CMatrix3 translation;
  translation.m20 = place.m20;
  translation.m21 = place.m21;
  const CMatrix3 a = ScaleMatrix(adaptive.adaptH ? keepX : 1.0, adaptive.adaptV ? keepY : 1.0);
  // An axis has its factor in either a or b, with 1 in the other.
  const CMatrix3 b = ScaleMatrix(adaptive.adaptH ? 1.0 : gx, adaptive.adaptV ? 1.0 : gy);
  CMatrix3 bInverse;
  b.GetInverse(bInverse);
  // C takes the ancestors' non-uniform scale back out of the content, keeping only their axis directions.
  const CMatrix3 globalLinear = Linear(global);
  CMatrix3 c;
  // A linear part with determinant 0 has no inverse; c then keeps its default value.
  if (globalLinear.m00 * globalLinear.m11 - globalLinear.m01 * globalLinear.m10 != 0.0) {
    CMatrix3 globalInverse;
    globalLinear.GetInverse(globalInverse);
    c = globalLinear;
    c.NormalizeAxes();
    c.Multiply(globalInverse);
  }
  const CTransform2D& effect = node.GetEffectTransform();

  CMatrix3 result = Linear(place);
  result.Multiply(a);
  // The inverse of b and the later b cancel out for the content, so b scales just the translation
  // between them: at gx 2 an x of 10 becomes 20.
  result.Multiply(bInverse);
  result.Multiply(translation);
  result.Multiply(b);
  // A translation-only transform's linear part is not read.
  result.Multiply(effect.translationOnly ? CMatrix3(1, 0, 0, 0, 1, 0, effect.m20, effect.m21, 1)
                                         : static_cast<const CMatrix3&>(effect));
  result.Multiply(c);
  static_cast<CMatrix3&>(out) = result;
  // The product has a linear part of its own, which would go unread if this flag were left on.
  out.translationOnly = false;
  // The placement's opacity counts once, with the offset placement's.
  out.opacity = place.opacity * effect.opacity;
  return out;
}
