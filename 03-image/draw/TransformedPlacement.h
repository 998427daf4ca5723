#pragma once

#include <string_view>

#include "02-base/math/CRect.h"
#include "03-image/blend/StepLoops.h"
#include "03-image/draw/DrawGeometry.h"
#include "03-image/draw/DrawPoint.h"

class CAlphaSource;
class CBlendOperator;
class CBlendStep2;
class CBlendStep3;
class CPixelBuffer;
class CTransform2D;

// A source rectangle placed by a transform: sorted into a geometry class and set up once (opacity byte, position or
// destination rectangle or quad, effective clip), then drawn by the loop of that class, or by a kernel the caller
// picks from the same placement.
enum class PlacementSampling {
  kNearest,
  kBilinear,                   // every class filtered, whole-pixel translations included
  kBilinearUnlessTranslation,  // translations unfiltered
  kBilinearUnlessWholePixel,   // translations that land on whole pixels unfiltered
};

class TransformedPlacement {
 public:
  // False when nothing is to be drawn (opacity byte 0, empty source, nothing left after clipping). localClip is in
  // source-rectangle coordinates; for quads it narrows the source.
  bool Setup(PlacementSampling sampling, const CPixelBuffer& src, const CTransform2D& transform, const CRect* srcRect,
             const CRect* localClip, const CRect* clip, bool flipX = false, bool flipY = false);

  int Opacity() const { return opacity_; }
  DrawGeometry Geometry() const { return geometry_; }
  std::string_view GeometryName() const { return ::GeometryName(geometry_); }
  // Whether the loops sample with the bilinear filter.
  bool Filtered() const { return filtered_; }
  // Translations without filter: where the source rectangle's top-left lands.
  int X() const { return bounds_.left; }
  int Y() const { return bounds_.top; }
  // Translations and scales: the effective clip, and the destination rectangle of the filtered or scaled ones.
  const CRect& Clip() const { return effectiveClip_; }
  const CRectF& Rect() const { return boundsF_; }
  // Quads.
  TexturedQuadDrawParams QuadParams(CPixelBuffer& dst, const CPixelBuffer& src) const {
    return quad_.Params(dst, clip_, src);
  }

  // One source through op weighted by alpha.
  void Run(std::string_view handler, CPixelBuffer& dst, const CPixelBuffer& src, const CAlphaSource& alpha,
           const CBlendOperator& op) const;
  // Several sources through a step; the others lie at their offsets from the source rectangle's top-left.
  void Run(std::string_view handler, CPixelBuffer& dst, const CPixelBuffer& first, const CPixelBuffer& second,
           DrawPoint offset, const CBlendStep2& step) const;
  void Run(std::string_view handler, CPixelBuffer& dst, const CPixelBuffer& first, const CPixelBuffer& second,
           DrawPoint secondOffset, const CPixelBuffer& third, DrawPoint thirdOffset, const CBlendStep3& step) const;

 private:
  StepSource Displaced(const CPixelBuffer& image, DrawPoint offset) const;
  // The loop of this placement's class and filter: translation, stretch nearest, stretch bilinear, quad nearest,
  // quad bilinear.
  enum class Loop { kBlit, kStretchNearest, kStretchBilinear, kQuad, kQuadBilinear };
  Loop GetLoop() const;

  DrawGeometry geometry_ = DrawGeometry::kTranslation;
  bool filtered_ = false;
  const CRect* srcRect_ = nullptr;
  const CRect* clip_ = nullptr;
  int opacity_ = 0;
  CRect bounds_;
  CRectF boundsF_;
  CRect effectiveClip_;
  ImageQuad quad_;
};
