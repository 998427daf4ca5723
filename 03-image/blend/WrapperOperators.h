#pragma once

#include <cstdint>

#include "03-image/blend/CBlendOperator.h"
#include "03-image/blend/MaskRule.h"

// Operators that the image-drawing entry points build on their stack for one draw: they change the source colour
// per pixel and hand the result to another operator.

// Mixes the source toward a colour by an amount (0..1) before the inner operator blends it.
class MixedSourceOperator final : public CBlendOperator {
 public:
  // An amount outside 0..1 is taken as the nearer end.
  MixedSourceOperator(const CBlendOperator& inner, std::uint32_t colour, double amount);

  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override;
  void Blend(std::uint32_t* dst, std::uint32_t src) const override;

 private:
  // ((256 - w) * s + w * colour) >> 8 per channel, alpha byte 0.
  std::uint32_t Mixed(std::uint32_t src) const;

  const CBlendOperator& inner_;
  int keep_;         // 256 - w
  int weighted_[3];  // w * colour channel (B, G, R)
};

// Tints the source with a colour in a second blend mode before the draw operator blends it. The tint is applied
// in the destination pixel's own slot (and the pixel restored afterwards), so a Dissolve tint follows the
// destination's noise pattern; the tinted colour keeps the source's alpha byte.
class TintedSourceOperator final : public CBlendOperator {
 public:
  TintedSourceOperator(std::uint32_t tintColour, const CBlendOperator& tint, const CBlendOperator& draw)
      : tintColour_(tintColour), tint_(tint), draw_(draw) {}

  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override;
  void Blend(std::uint32_t* dst, std::uint32_t src) const override;

 private:
  std::uint32_t Tinted(std::uint32_t* dst, std::uint32_t src) const;

  std::uint32_t tintColour_;
  const CBlendOperator& tint_;
  const CBlendOperator& draw_;
};

// Draws a colour through a moving mask threshold: the src argument is a mask pixel (its blue byte is read) and the
// colour is blended with the coverage the mask rule gives it.
class MaskColorOperator final : public CBlendOperator {
 public:
  MaskColorOperator(const CBlendOperator& inner, std::uint32_t colour, int softness, double progress)
      : inner_(inner), colour_(colour & 0x00FFFFFFu), rule_(softness, progress) {}

  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t mask, int alpha) const override;
  void Blend(std::uint32_t* dst, std::uint32_t mask) const override;

 private:
  const CBlendOperator& inner_;
  std::uint32_t colour_;
  MaskRule rule_;
};
