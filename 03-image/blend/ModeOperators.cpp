/*
 * Implements the blend modes as operators that change the colour channels and carry the
 * destination's alpha byte over. MakeModeOperator sorts a mode into one of three kinds: a formula
 * applied to each channel alone, a noise-driven copy, or a mix of hue, chroma and luma. Only the
 * per-channel kind replaces the row blend; the other two use the per-pixel default of
 * CBlendOperator.
 */
#include "03-image/blend/ModeOperators.h"

#include "03-image/blend/BlendFormulas.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendTables.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/core/ColorSpace.h"

namespace {

// Formula supplies static Opaque and WithAlpha functions that take the destination channel before
// the source channel. Being a template argument, it gives each mode its own class, with the
// formula open to inlining.
template <typename Formula>
class ChannelModeOperator final : public CBlendOperator {
 public:
  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override {
    const std::uint32_t d = *dst;
    *dst = MakePixel(Formula::WithAlpha(PixelChannel(d, 0), PixelChannel(src, 0), alpha),
                     Formula::WithAlpha(PixelChannel(d, 1), PixelChannel(src, 1), alpha),
                     Formula::WithAlpha(PixelChannel(d, 2), PixelChannel(src, 2), alpha), PixelAlpha(d));
  }
  void Blend(std::uint32_t* dst, std::uint32_t src) const override {
    const std::uint32_t d = *dst;
    *dst = MakePixel(Formula::Opaque(PixelChannel(d, 0), PixelChannel(src, 0)),
                     Formula::Opaque(PixelChannel(d, 1), PixelChannel(src, 1)),
                     Formula::Opaque(PixelChannel(d, 2), PixelChannel(src, 2)), PixelAlpha(d));
  }
  void BlendColumns(std::uint32_t* dst, const std::uint32_t* src, const std::int64_t* columns, std::int64_t count,
                    const CAlphaSource& alpha) const override {
    // Passing *this with its concrete type lets the template call this class's Blend and
    // BlendWithAlpha directly instead of through the virtual table.
    BlendColumnsOf(*this, dst, src, columns, count, alpha);
  }
};

// Copies the source colour; with partial alpha only where the pixel's noise entry, as a signed byte, lies below
// the alpha.
class DissolveOperator final : public CBlendOperator {
 public:
  bool IsDissolve() const override { return true; }
  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override {
    // Noise bytes from 0x80 up read as negative and pass at any positive alpha, while an alpha of
    // 128 or more passes every entry. At alpha 64, bytes 0 to 63 and 128 to 255 pass.
    if (alpha == 255 || static_cast<std::int8_t>(DissolveNoiseAt(dst)) < alpha) {
      Blend(dst, src);
    }
  }
  void Blend(std::uint32_t* dst, std::uint32_t src) const override { *dst = WithAlphaByte(src, PixelAlpha(*dst)); }
};

// Hue, Saturation, Color and Luminosity: both pixels split into hue, chroma and luma, the result rebuilt from a mix
// of the two.
class HlsModeOperator final : public CBlendOperator {
 public:
  explicit HlsModeOperator(int mode) : mode_(mode) {}

  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override {
    const std::uint32_t d = *dst;
    // The mix is computed at full strength first, and each channel then moves from the destination
    // toward it by alpha.
    const std::uint32_t mixed = Mix(d, src);
    *dst = MakePixel(blend_formula::Lerp256(PixelChannel(d, 0), PixelChannel(mixed, 0), alpha),
                     blend_formula::Lerp256(PixelChannel(d, 1), PixelChannel(mixed, 1), alpha),
                     blend_formula::Lerp256(PixelChannel(d, 2), PixelChannel(mixed, 2), alpha), PixelAlpha(d));
  }
  void Blend(std::uint32_t* dst, std::uint32_t src) const override { *dst = Mix(*dst, src); }

 private:
  struct Hcl {
    int hue = 0;
    int chroma = 0;
    int luma = 0;
  };

  static Hcl Split(std::uint32_t pixel) {
    Hcl hcl;
    // The conversion takes red, green, blue, whereas channel numbers run from blue, hence 2, 1, 0.
    RgbToHueChromaLuma(PixelChannel(pixel, 2), PixelChannel(pixel, 1), PixelChannel(pixel, 0), hcl.hue, hcl.chroma,
                       hcl.luma);
    return hcl;
  }

  // The mixed colour with the destination's alpha byte.
  std::uint32_t Mix(std::uint32_t d, std::uint32_t s) const {
    const Hcl dst = Split(d);
    const Hcl src = Split(s);
    // Starting from the destination means that whatever the mode does not replace stays the
    // destination's: Color, for instance, takes hue and chroma from the source and keeps the
    // destination's luma.
    Hcl out = dst;
    switch (mode_) {
      case kBlendHue:
        out.hue = src.hue;
        break;
      case kBlendSaturation:
        out.chroma = src.chroma;
        break;
      case kBlendColor:
        out.hue = src.hue;
        out.chroma = src.chroma;
        break;
      // MakeModeOperator passes in just four modes, so Luminosity is the one left here; a further
      // mode routed to this class needs its own case.
      default:  // Luminosity
        out.luma = src.luma;
        break;
    }
    int r = 0;
    int g = 0;
    int b = 0;
    HueChromaLumaToRgb(out.hue, out.chroma, out.luma, r, g, b);
    // MakePixel keeps the low byte of each channel and does not clamp, so a converted value of 256
    // would wrap to 0.
    return MakePixel(b, g, r, PixelAlpha(d));
  }

  int mode_;
};

}  // namespace

std::unique_ptr<CBlendOperator> MakeModeOperator(int mode) {
  if (IsChannelBlendMode(mode)) {
    // The visitor hands over a formula object purely for its type, which selects the template
    // instance to create.
    return VisitChannelFormula(mode, [](auto formula) -> std::unique_ptr<CBlendOperator> {
      return std::make_unique<ChannelModeOperator<decltype(formula)>>();
    });
  }
  switch (mode) {
    case kBlendDissolve:
      return std::make_unique<DissolveOperator>();
    case kBlendHue:
    case kBlendSaturation:
    case kBlendColor:
    case kBlendLuminosity:
      return std::make_unique<HlsModeOperator>(mode);
    default:
      return nullptr;
  }
}
