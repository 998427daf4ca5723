/*
 * Splits hit testing in two: TestAreaHit settles what geometry alone can decide and answers
 * kAskPixel when the picture must be consulted, which PixelHits then does for one pixel.
 */
#include "scene/node/AreaHitTest.h"

#include "image/core/PixelBuffer.h"
#include "image/core/Transform2D.h"
#include "scene/node/CNodeBase.h"

AreaHit TestAreaHit(std::int32_t hitMode, bool force, const CRectF& area, double x, double y) {
  // Right and bottom edges are outside, so adjoining areas never both claim a point.
  const bool inside = x >= area.left && y >= area.top && x < area.right && y < area.bottom;
  switch (force ? CNodeBase::kHitDetail : hitMode) {
    case CNodeBase::kHitRect:
      return inside ? AreaHit::kHit : AreaHit::kMiss;
    case CNodeBase::kHitEllipse:
      return PointInEllipse(x, y, area) ? AreaHit::kHit : AreaHit::kMiss;
    case CNodeBase::kHitDetail:
      return inside ? AreaHit::kAskPixel : AreaHit::kMiss;
    default:
      return AreaHit::kMiss;
  }
}

bool PixelHits(const CPixelBuffer& picture, std::int64_t px, std::int64_t py, const CTransform2D& transform) {
  // Without alpha the coordinates are not looked at, so the area test has to come first.
  if (!picture.HasAlpha()) {
    return true;
  }
  if (px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight()) {
    return false;
  }
  // The range check above makes this narrowing lossless.
  const int alpha = static_cast<int>(picture.Row(static_cast<int>(py))[px] >> 24);
  return transform.ApplyOpacity(alpha) > CNodeBase::kHitAlphaThreshold;
}
