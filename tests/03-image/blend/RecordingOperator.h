#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "03-image/blend/CBlendOperator.h"
#include "03-image/core/PixelBuffer.h"

// An operator that only records what the drawing loops hand it.
class RecordingOperator final : public CBlendOperator {
 public:
  struct Call {
    const std::uint32_t* pixel;
    std::uint32_t src;
    int alpha;
  };

  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override {
    calls.push_back({dst, src, alpha});
  }
  void Blend(std::uint32_t* dst, std::uint32_t src) const override { calls.push_back({dst, src, 255}); }

  // The calls as (x, y) -> alpha in a buffer (summed where a pixel is visited twice).
  std::map<std::pair<int, int>, int> AlphaByPixel(const CPixelBuffer& buffer) const {
    std::map<std::pair<int, int>, int> out;
    for (const Call& c : calls) {
      const auto index = static_cast<int>(c.pixel - buffer.GetPixels());
      out[{index % buffer.GetWidth(), index / buffer.GetWidth()}] += c.alpha;
    }
    return out;
  }

  mutable std::vector<Call> calls;
};
