#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "09-scene/node/effect/CEffectModule.h"

class CPixelBuffer;

// The still filters: each rewrites the target's pixels under the area in place, row by row, ignoring the node's
// opacity. They hold no state and never ask for a redraw of their own.
enum class PixelFilter {
  kMonochrome,     // v = (77 R + 28 G + 151 B) >> 8; the pixel becomes (0, v, v, v)
  kNegative,       // every bit inverted, alpha too
  kPosterization,  // AND 0xFFE0E0E0: the three low bits of each colour cleared, alpha kept
  kTVRaster,       // by target row y: y mod 3 keeps red, green or blue alone, alpha 0
};

// Applies the filter to the pixels of rect (cut to the target's bounds).
void ApplyPixelFilter(PixelFilter filter, CPixelBuffer& target, const CRect& rect);

class CPixelFilterEffect : public CEffectModule {
 public:
  CPixelFilterEffect(std::int32_t areaWidth, std::int32_t areaHeight, PixelFilter filter)
      : CEffectModule(areaWidth, areaHeight), filter_(filter) {}

  void Start() override {}
  void Stop() override {}
  void Update(std::int32_t /*ms*/) override {}
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return false; }

 private:
  PixelFilter filter_;
};

// The four filters under their effect names.
class CMonochromeEffect final : public CPixelFilterEffect {
 public:
  CMonochromeEffect(std::int32_t w, std::int32_t h) : CPixelFilterEffect(w, h, PixelFilter::kMonochrome) {}
};
class CNegativeEffect final : public CPixelFilterEffect {
 public:
  CNegativeEffect(std::int32_t w, std::int32_t h) : CPixelFilterEffect(w, h, PixelFilter::kNegative) {}
};
class CPosterizationEffect final : public CPixelFilterEffect {
 public:
  CPosterizationEffect(std::int32_t w, std::int32_t h) : CPixelFilterEffect(w, h, PixelFilter::kPosterization) {}
};
class CTVRasterEffect final : public CPixelFilterEffect {
 public:
  CTVRasterEffect(std::int32_t w, std::int32_t h) : CPixelFilterEffect(w, h, PixelFilter::kTVRaster) {}
};
