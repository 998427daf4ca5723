/*
 * Splits a node's hit test into steps that run in order: take the point into the node's pixels,
 * test it against an area, and read the picture's alpha if the area test asks for it. The
 * transform filled in by the first step supplies the opacity for the last.
 */
#include "09-scene/node/AreaHitTest.h"

#include <cmath>

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/CNodeBase.h"

bool TakeLocalHitPoint(CNodeBase& node, const CTransform2D& parentMatrix, bool force, CTransform2D& transform,
                       double& x, double& y) {
  if (!node.IsActive() || (!force && node.GetHitMode() == CNodeBase::kHitNone)) {
    return false;
  }
  transform = node.PaintMatrix(parentMatrix);
  if (!transform.IsVisible()) {
    return false;
  }
  InverseTransformPoint(transform, x, y);
  // Floor, not truncation: -0.5 must become -1 and fall outside, where truncating would give 0 and
  // hit the edge.
  x = std::floor(x);
  y = std::floor(y);
  return true;
}

AreaHit TestAreaHit(std::int32_t hitMode, bool force, const CRectF& area, double x, double y) {
  const bool inside = x >= area.left && y >= area.top && x < area.right && y < area.bottom;
  // Forcing replaces even "None" by the detail rule.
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
  if (!picture.HasAlpha()) {
    return true;
  }
  if (px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight()) {
    return false;
  }
  // Alpha is the top byte, so 0x80FFFFFF gives 128; it is scaled by the opacity before the
  // comparison, and a result equal to the threshold misses.
  const int alpha = static_cast<int>(picture.Row(static_cast<int>(py))[px] >> 24);
  return transform.ApplyOpacity(alpha) > CNodeBase::kHitAlphaThreshold;
}
