/*
 * Each operator adjusts its input per pixel and passes the result to an operator it holds by
 * reference, which must outlive it. Blend draws at the operator's own strength, while
 * BlendWithAlpha also carries the caller's alpha through ApplyBlendOperator. The adjusted colour
 * is worked out afresh on each call.
 */
#include "03-image/blend/WrapperOperators.h"

#include <algorithm>

#include "02-base/math/NumberConversion.h"

MixedSourceOperator::MixedSourceOperator(const CBlendOperator& inner, std::uint32_t colour, double amount)
    : inner_(inner) {
  const int w = std::clamp(SaturateToInt32(amount * 255.0), 0, 255);
  // The weights sum to 256 so that a shift by 8 divides, but w stops at 255. Amount 1 therefore
  // still keeps 1/256 of the source: source 0 and colour 255 give 65025 >> 8 = 254.
  keep_ = 256 - w;
  for (int c = 0; c < 3; ++c) {
    weighted_[c] = w * PixelChannel(colour, c);
  }
}

std::uint32_t MixedSourceOperator::Mixed(std::uint32_t src) const {
  int out[3];
  for (int c = 0; c < 3; ++c) {
    out[c] = (keep_ * PixelChannel(src, c) + weighted_[c]) >> 8;
  }
  return MakePixel(out[0], out[1], out[2], 0);
}

void MixedSourceOperator::Blend(std::uint32_t* dst, std::uint32_t src) const { inner_.Blend(dst, Mixed(src)); }

void MixedSourceOperator::BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const {
  ApplyBlendOperator(inner_, alpha, dst, Mixed(src));
}

std::uint32_t TintedSourceOperator::Tinted(std::uint32_t* dst, std::uint32_t src) const {
  const std::uint32_t saved = *dst;
  *dst = src;
  ApplyBlendOperator(tint_, static_cast<int>(PixelAlpha(tintColour_)), dst, tintColour_ & 0x00FFFFFFu);
  const std::uint32_t tinted = WithAlphaByte(*dst, PixelAlpha(src));
  *dst = saved;
  return tinted;
}

void TintedSourceOperator::Blend(std::uint32_t* dst, std::uint32_t src) const { draw_.Blend(dst, Tinted(dst, src)); }

void TintedSourceOperator::BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const {
  ApplyBlendOperator(draw_, alpha, dst, Tinted(dst, src));
}

void MaskColorOperator::Blend(std::uint32_t* dst, std::uint32_t mask) const {
  const std::int64_t t = rule_.Coverage(PixelChannel(mask, 0));
  if (t <= 0) {
    return;
  }
  ApplyBlendOperator(inner_, static_cast<int>(std::min<std::int64_t>(t, 255)), dst, colour_);
}

void MaskColorOperator::BlendWithAlpha(std::uint32_t* dst, std::uint32_t mask, int alpha) const {
  const std::int64_t t = rule_.Coverage(PixelChannel(mask, 0));
  if (t <= 0) {
    return;
  }
  // Alpha 128 with coverage 100 gives 129 * 100 >> 8 = 50. The + 1 makes alpha 255 yield exactly
  // t.
  const int a = t < 255 ? static_cast<int>(((alpha + 1) * t) >> 8) : alpha;
  ApplyBlendOperator(inner_, a, dst, colour_);
}
