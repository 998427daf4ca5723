/*
 * Draws one picture warped over the node's area, with the kind fixed at construction choosing the
 * warp. Start zeroes the clock and loads the picture, and Stop releases it. Update only adds up
 * milliseconds; Draw derives the whole animation from that total, so it keeps no state from one
 * frame to the next.
 */
#include "09-scene/node/effect/CWarpEffect.h"

#include "03-image/core/PixelBuffer.h"
#include "03-image/effects/WarpEffects.h"

CWarpEffect::CWarpEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image, WarpKind kind)
    : CEffectModule(areaWidth, areaHeight), imagePath_(image), kind_(kind) {}

void CWarpEffect::Start() {
  elapsed_ = 0;
  image_.Load(imagePath_, kFileId, kLoadLine);
}

void CWarpEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t /*flags*/) {
  const CPixelBuffer* image = image_.Get();
  CRect area;
  if (image == nullptr || !ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    return;
  }
  // 1234 ms give t = 123, so the picture changes at most once per 10 ms.
  const auto t = static_cast<int>(elapsed_ / 10u);
  switch (kind_) {
    case WarpKind::kLandscape:
      WarpImageWaving(target, area.left, area.top, *image, &area, areaWidth_, areaHeight_, 0, 0, 0, t);
      return;
    case WarpKind::kSphere:
      WarpImageSwirling(target, area.left, area.top, *image, &area, areaWidth_, areaHeight_, 90, t, 0, 0);
      return;
    case WarpKind::kTunnel:
      WarpImageRotating(target, area.left, area.top, *image, &area, areaWidth_, areaHeight_, 0, 0, t, t);
      return;
  }
}
