#pragma once

#include <cstdint>

class CAlphaSource;

// Blends one source colour into one destination pixel (0xAARRGGBB, bytes B, G, R, A in memory). The generic drawing
// loops call one per pixel through ApplyBlendOperator. Mode operators change only the colour channels; the operators
// for destinations with alpha also write the alpha byte.
class CBlendOperator {
 public:
  virtual ~CBlendOperator() = default;

  // True only for the two Dissolve operators.
  virtual bool IsDissolve() const { return false; }
  // The partially transparent form, alpha 1..254.
  virtual void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const = 0;
  // The opaque form (alpha 255).
  virtual void Blend(std::uint32_t* dst, std::uint32_t src) const = 0;
  // dst[c] with src[c] for each listed column c, weighted as the generic loops weigh one pixel (the alpha source,
  // then ApplyBlendOperator). One call per row spares the two dispatches per pixel; the stateless mode operators
  // override it with their own formulas inlined (BlendColumnsOf).
  virtual void BlendColumns(std::uint32_t* dst, const std::uint32_t* src, const std::int64_t* columns,
                            std::int64_t count, const CAlphaSource& alpha) const;
};

// alpha 255: Blend; any other alpha above 0: BlendWithAlpha; 0 or below: nothing.
inline void ApplyBlendOperator(const CBlendOperator& op, int alpha, std::uint32_t* dst, std::uint32_t src) {
  if (alpha == 255) {
    op.Blend(dst, src);
  } else if (alpha > 0) {
    op.BlendWithAlpha(dst, src, alpha);
  }
}

// Byte helpers of the operators: channel 0 blue, 1 green, 2 red, 3 alpha.
inline int PixelChannel(std::uint32_t pixel, int channel) { return static_cast<int>((pixel >> (8 * channel)) & 0xFF); }
inline std::uint32_t PixelAlpha(std::uint32_t pixel) { return pixel >> 24; }
inline std::uint32_t MakePixel(int b, int g, int r, std::uint32_t alpha) {
  return static_cast<std::uint32_t>(b & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
         (static_cast<std::uint32_t>(r & 0xFF) << 16) | (alpha << 24);
}
// The source's colour channels under the given alpha byte.
inline std::uint32_t WithAlphaByte(std::uint32_t colour, std::uint32_t alpha) {
  return (colour & 0x00FFFFFFu) | (alpha << 24);
}
