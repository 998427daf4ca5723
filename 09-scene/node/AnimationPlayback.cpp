/*
 * Tests a point against an animation frame. The point is moved to the draw rectangle's corner, the
 * area rule answers first, and the frame's pixel is read just when that rule asks for it.
 */
#include "09-scene/node/AnimationPlayback.h"

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/node/CNodeBase.h"

bool animation::HitTestFrame(const CTransform2D& transform, const CRect& draw, const CPixelBuffer* picture, bool flipH,
                             bool flipV, std::int32_t hitMode, bool force, double x, double y) {
  x -= draw.left;
  y -= draw.top;
  const double w = draw.right - draw.left;
  const double h = draw.bottom - draw.top;
  const AreaHit hit = TestAreaHit(hitMode, force, CRectF{0.0, 0.0, w, h}, x, y);
  if (hit != AreaHit::kAskPixel) {
    return hit == AreaHit::kHit;
  }
  if (picture == nullptr) {
    return false;
  }
  // A flip mirrors the index: at width 10, x = 0 reads column 9.
  const auto px = static_cast<std::int32_t>(flipH ? w - 1 - x : x);
  const auto py = static_cast<std::int32_t>(flipV ? h - 1 - y : y);
  return PixelHits(*picture, px, py, transform);
}
