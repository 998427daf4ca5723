/*
 * Decides whether a point hits an animation frame: it is taken back through the frame's transform,
 * made relative to the draw rectangle, then tested against the rectangle, the ellipse or the
 * picture's alpha.
 */
#include "scene/node/AnimationPlayback.h"

#include "image/core/PixelBuffer.h"
#include "scene/node/CNodeBase.h"

bool animation::HitTestFrame(const CTransform2D& transform, const CRect& draw, const CPixelBuffer* picture,
                             bool flipH, bool flipV, std::int32_t hitMode, bool force, double x, double y) {
  if (!transform.IsVisible()) {
    return false;
  }
  InverseTransformPoint(transform, x, y);
  x = std::floor(x) - draw.left;
  y = std::floor(y) - draw.top;
  const double w = draw.right - draw.left;
  const double h = draw.bottom - draw.top;
  const bool inside = x >= 0.0 && y >= 0.0 && x < w && y < h;
  // force skips the mode, so even a mode that otherwise misses gets the pixel test.
  if (!force) {
    switch (hitMode) {
      case CNodeBase::kHitRect:
        return inside;
      case CNodeBase::kHitEllipse:
        return PointInEllipse(x, y, CRectF{0.0, 0.0, w, h});
      case CNodeBase::kHitDetail:
        break;
      default:
        return false;
    }
  }
  if (!inside || picture == nullptr) {
    return false;
  }
  if (!picture->HasAlpha()) {
    return true;
  }
  // Flips mirror the lookup: with w = 100, x = 0 reads column 99.
  const auto px = static_cast<std::int32_t>(flipH ? w - 1 - x : x);
  const auto py = static_cast<std::int32_t>(flipV ? h - 1 - y : y);
  // The draw rectangle may be larger than the picture, so the pixel is checked before it is read.
  if (!picture->GetBounds().ContainsPoint(px, py)) {
    return false;
  }
  return transform.ApplyOpacity(static_cast<int>(picture->Row(py)[px] >> 24)) > CNodeBase::kHitAlphaThreshold;
}
