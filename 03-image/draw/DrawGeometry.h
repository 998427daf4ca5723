#pragma once

#include <string_view>

#include "02-base/math/CRect.h"
#include "03-image/core/QuadScan.h"

class CPixelBuffer;
class CTransform2D;

// The three shapes a transformed draw is sorted into: a translation (whole or between pixels), an axis-aligned
// scale, and everything else (rotation, shear or a mirror), which is walked as a quad.
enum class DrawGeometry { kTranslation, kScaled, kGeneral };

// Any flip makes the draw general, even without scaling.
DrawGeometry ClassifyTransform(const CTransform2D& transform, bool flipX, bool flipY);
std::string_view GeometryName(DrawGeometry geometry);

// |a - b| < 2^-52.
bool NearlyEqual(double a, double b);
// True when the rectangle's left and top lie within 2^-52 of whole pixels (rounded by floor(v + 0.5)), which are
// then returned.
bool IsWholePixelPosition(const CRectF& rect, int& x, int& y);

// The parameter records of one quad over the given corners (which must outlive them).
QuadDrawParams MakeQuadParams(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                              const QuadPoint& p3, const CRect* clip);
TexturedQuadDrawParams MakeTexturedQuadParams(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1,
                                              const QuadPoint& p2, const QuadPoint& p3, const CRect* clip,
                                              const CPixelBuffer& src, const TexturePoint& q0, const TexturePoint& q1,
                                              const TexturePoint& q2, const TexturePoint& q3);

// The texture and destination corners of an image drawn as a quad, and the record the quad kernels and loops walk.
// The record points into this object, which must outlive it.
struct ImageQuad {
  TexturePoint texture[4];
  QuadPoint corners[4];

  // The transformed-draw setup of the nearest or the filtered form (offsetRect narrows the source and moves the
  // placement); false when nothing is to be drawn. opacity receives the opacity byte.
  bool Setup(bool smooth, int& opacity, const CRect* offsetRect, const CRect* srcRect, const CPixelBuffer& src,
             const CTransform2D& transform, bool flipX, bool flipY);

  TexturedQuadDrawParams Params(CPixelBuffer& dst, const CRect* clip, const CPixelBuffer& src) const;
};
