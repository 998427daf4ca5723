/*
 * Sorts transforms into the geometry classes that decide how a draw is walked, tests for
 * whole-pixel positions, and fills the parameter records of quads. ImageQuad ties the last part
 * together: Setup computes the corners, and Params then hands out a record pointing at them, so
 * Setup must have succeeded first.
 */
#include "03-image/draw/DrawGeometry.h"

#include <cmath>

#include "03-image/blend/TransformedDrawSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"

// Flips are tested first, because even a pure translation has to be walked as a quad once it is
// mirrored.
DrawGeometry ClassifyTransform(const CTransform2D& transform, bool flipX, bool flipY) {
  if (flipX || flipY) {
    return DrawGeometry::kGeneral;
  }
  if (transform.IsTranslationOnly()) {
    return DrawGeometry::kTranslation;
  }
  return transform.IsRotated() ? DrawGeometry::kGeneral : DrawGeometry::kScaled;
}

std::string_view GeometryName(DrawGeometry geometry) {
  switch (geometry) {
    case DrawGeometry::kTranslation:
      return "translation";
    case DrawGeometry::kScaled:
      return "scaled";
    case DrawGeometry::kGeneral:
      break;
  }
  return "general";
}

// The limit is absolute, not relative. Doubles of magnitude 1 or more lie at least 2^-52 apart, so
// between two such values this is plain equality. A NaN gives false.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) < 0x1p-52; }

// A left of 7.0 gives floor(7.5) = 7 and passes; 3.5 gives 4, which is 0.5 away, and fails. x and
// y are left untouched on failure.
bool IsWholePixelPosition(const CRectF& rect, int& x, int& y) {
  const double left = std::floor(rect.left + 0.5);
  const double top = std::floor(rect.top + 0.5);
  // Positions far outside the int range cannot be whole-pixel draws into any buffer.
  if (!NearlyEqual(rect.left, left) || !NearlyEqual(rect.top, top) || std::fabs(left) > 1e9 || std::fabs(top) > 1e9) {
    return false;
  }
  // The 1e9 limit also keeps these conversions within the range of int.
  x = static_cast<int>(left);
  y = static_cast<int>(top);
  return true;
}

QuadDrawParams MakeQuadParams(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                              const QuadPoint& p3, const CRect* clip) {
  QuadDrawParams params;
  params.destination = &dst;
  params.p0 = &p0;
  params.p1 = &p1;
  params.p2 = &p2;
  params.p3 = &p3;
  params.clip = clip;
  return params;
}

TexturedQuadDrawParams MakeTexturedQuadParams(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1,
                                              const QuadPoint& p2, const QuadPoint& p3, const CRect* clip,
                                              const CPixelBuffer& src, const TexturePoint& q0, const TexturePoint& q1,
                                              const TexturePoint& q2, const TexturePoint& q3) {
  TexturedQuadDrawParams params;
  // This assigns just the base part of the record; the source and texture fields follow.
  static_cast<QuadDrawParams&>(params) = MakeQuadParams(dst, p0, p1, p2, p3, clip);
  params.source = &src;
  params.q0 = &q0;
  params.q1 = &q1;
  params.q2 = &q2;
  params.q3 = &q3;
  return params;
}

bool ImageQuad::Setup(bool smooth, int& opacity, const CRect* offsetRect, const CRect* srcRect, const CPixelBuffer& src,
                      const CTransform2D& transform, bool flipX, bool flipY) {
  return smooth
             ? SetupTransformedImageSmooth(opacity, offsetRect, srcRect, src, transform, flipX, flipY, texture, corners)
             : SetupTransformedImageNearest(opacity, offsetRect, srcRect, src, transform, flipX, flipY, texture,
                                            corners);
}

// Corner i is paired with texture point i, so both arrays must keep the same order.
TexturedQuadDrawParams ImageQuad::Params(CPixelBuffer& dst, const CRect* clip, const CPixelBuffer& src) const {
  return MakeTexturedQuadParams(dst, corners[0], corners[1], corners[2], corners[3], clip, src, texture[0], texture[1],
                                texture[2], texture[3]);
}
