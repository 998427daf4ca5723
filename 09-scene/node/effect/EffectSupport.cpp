/*
 * Gives the effect modules their common tools: a holder for one cached picture, area clipping,
 * sprite drawing, random numbers and step timing. The holder has at most one picture, taken by
 * Load and handed back by Release. The timing functions keep unspent milliseconds in the caller's
 * counter, so a remainder carries over to the next call.
 */
#include "09-scene/node/effect/EffectSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRandom.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawImage.h"

namespace {
constexpr int kEffectSupportCachePriority = 1000;
constexpr std::int32_t kMaxPendingMs = 65536;
}  // namespace

bool CEffectImage::Load(const CPath& path, int fileId, int line) {
  // Gives back the earlier picture first, so loading again does not leave it held in the cache.
  Release();
  image_ = GetImageCache().Load(path, nullptr, true, kEffectSupportCachePriority);
  if (image_ == nullptr) {
    ReportLoadError(fileId, line, 0);
    return false;
  }
  return true;
}

void CEffectImage::Release() {
  if (image_ != nullptr) {
    GetImageCache().Release(image_);
    image_ = nullptr;
  }
}

void CEffectImage::GetSize(int& width, int& height) const {
  width = 0;
  height = 0;
  if (image_ != nullptr) {
    image_->GetSize(width, height);
  }
}

bool ComputeAreaClip(const CTransform2D& transform, std::int32_t width, std::int32_t height, const CRect* clip,
                     CRect& out) {
  out = CRect{0, 0, width, height};
  if (out.IsEmpty()) {
    return false;
  }
  transform.TransformRect(out);
  if (clip != nullptr) {
    return CRect::Intersect(out, *clip, out);
  }
  return !out.IsEmpty();
}

void DrawSprite(CPixelBuffer& target, const CPixelBuffer& image, const CTransform2D& node, CPlacement2D& placement,
                const CRect* source, int blendMode, bool smooth, std::int32_t flags, const CRect& clip) {
  CTransform2D transform = node;
  transform.Compose(placement.GetTransform());
  // No tint: a transparent colour in the Normal mode.
  DrawImage(target, image, transform, source, blendMode, smooth, false, false, 0, kBlendNormal, flags, &clip, nullptr);
}

std::int32_t RandMod(std::int32_t n) {
  // Drawn even when n is 0, so the random sequence advances by one whatever the range.
  const std::int32_t r = RuntimeRand();
  return n == 0 ? 0 : r % n;
}

void AddPending(std::int32_t& pending, std::int32_t ms) {
  pending = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{pending} + std::max(ms, 0), kMaxPendingMs));
}

int TakeFixedSteps(std::int32_t& pending, std::int32_t ms, std::int32_t stepMs, bool strict) {
  AddPending(pending, ms);
  int steps = 0;
  // With 100 ms pending and a step of 50, the normal test takes 2 steps and leaves 0; the strict
  // one takes 1 and leaves 50. stepMs must be positive, or the loop would not end.
  while (strict ? pending > stepMs : pending >= stepMs) {
    pending -= stepMs;
    ++steps;
  }
  return steps;
}
