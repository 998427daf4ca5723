/*
 * Fills rectangles and quads with one constant colour under many blend rules. Each member pairs a
 * pixel rule per processor path with a preparation, which turns the caller's 32-bit value into the
 * constant source pixel and any extra parameters before pixels are touched. A preparation returns
 * false when the value would have no effect, such as adding black. Work that depends only on the
 * colour, such as applying its alpha, is done there once where possible, so that many translucent
 * members share the pixel rule of their opaque twin.
 */
#include "03-image/kernels/ColourFillKernels.h"

#include <algorithm>

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"
#include "03-image/kernels/ops/PixelMath.h"

namespace {

using kernels::FillKernelInfo;
using kernels::OpParams;

// Masks off the alpha byte, so the neutral-colour tests below give the same answer for every
// alpha.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

int AlphaOf(std::uint32_t colour) { return static_cast<int>(colour >> 24); }

// Preparations: the value becomes the constant source pixel and the parameters.

bool AsIs(std::uint32_t colour, KernelPath, std::uint32_t& source, OpParams&) {
  // The alpha byte travels along with the colour, and params stays untouched, so this suits only
  // rules that need no parameters.
  source = colour;
  return true;
}

// An alpha of 0 is a weight under which the colour contributes nothing, so it is refused.
bool Weighted(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  return AlphaOf(colour) != 0 && AsIs(colour, path, source, params);
}

// Black is neutral for adding, subtracting and screening. Only the colour bits count, so
// 0xFF000000 is refused as well.
bool NotBlack(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  return (colour & kColourBits) != 0 && AsIs(colour, path, source, params);
}

// White is the neutral colour of multiplying, as black is for adding.
bool NotWhite(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  return (colour & kColourBits) != kColourBits && AsIs(colour, path, source, params);
}

// Each channel floor(c × a / 255), alpha byte 0; then the opaque member's test.
bool FoldedToBlack(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  const int a = AlphaOf(colour);
  // Alpha 0 would fold to black and be refused by NotBlack anyway; leaving here saves the folding.
  if (a == 0) {
    return false;
  }
  // A channel of 200 at alpha 128 becomes 200 × 128 / 255 = 100, which the opaque rule can then
  // use without knowing about alpha.
  const std::uint32_t folded = kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return c * a / 255; });
  // The test must follow the folding, because rounding down can make a colour black: a channel of
  // 1 at alpha 254 gives 254 / 255 = 0.
  return NotBlack(folded, path, source, params);
}

// Each channel 255 − floor((255 − c) × a / 255), alpha byte 0; then the opaque member's test.
bool FoldedToWhite(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  const int a = AlphaOf(colour);
  if (a == 0) {
    return false;
  }
  // Lower alpha moves the colour towards white, the neutral value here: 100 at alpha 128 gives 255
  // − 155 × 128 / 255 = 255 − 77 = 178. A channel of 254 at alpha 254 already reaches 255.
  const std::uint32_t folded =
      kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return 255 - (255 - c) * a / 255; });
  return NotWhite(folded, path, source, params);
}

bool OverlayWithAlpha(std::uint32_t colour, int a, OpParams& params) {
  // In mid grey every channel is 128, so both differences below are 0 and low and high would be
  // 128 whatever the alpha.
  if (a == 0 || (colour & kColourBits) == 0x808080u) {
    return false;
  }
  // low and high lie mirrored around 128. Division truncates towards zero for either sign, so in
  // each channel they add up to 256: c = 200 with a = 255 gives low 128 + 71 = 199 and high 128 −
  // 71 = 57. For c = 0 they are 1 and 255, so both still fit in a byte.
  params.low = kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return 128 - (128 - c) * a / 256; });
  params.high = kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return 128 - (c - 128) * a / 256; });
  return true;
}

bool Overlay(std::uint32_t colour, KernelPath, std::uint32_t& source, OpParams& params) {
  source = colour;
  // The colour's own alpha is ignored. Since the scale is 256, a weight of 255 falls just short of
  // full strength.
  return OverlayWithAlpha(colour, 255, params);
}

bool OverlayAlpha(std::uint32_t colour, KernelPath, std::uint32_t& source, OpParams& params) {
  source = colour;
  // Same as Overlay except for the weight, so an alpha of 255 gives exactly Overlay's parameters.
  return OverlayWithAlpha(colour, AlphaOf(colour), params);
}

// k as a grey source; the MMX path multiplies the alpha by 255.
bool Factor(std::uint32_t value, KernelPath path, std::uint32_t& source, OpParams&) {
  // The cast back to int restores the sign of a negative k passed through ScaleRect, so −5 clamps
  // to 0 instead of becoming a huge factor; 300 clamps to 255.
  const auto k = static_cast<std::uint32_t>(std::clamp(static_cast<int>(value), 0, 255));
  // Multiplying by 0x010101 copies k into the three colour bytes; with k at most 255 no byte
  // carries into the next.
  source = k * 0x010101u | (path == KernelPath::kPlain ? 0u : 0xFF000000u);
  // Unlike NotWhite, a factor of 255 is not refused, so the fill still runs.
  return true;
}

// The value is ignored: a zero source makes the half-blend rules, shared with HalfBlendFillRect,
// halve the destination.
bool Black(std::uint32_t, KernelPath, std::uint32_t& source, OpParams&) {
  source = 0;
  return true;
}

bool Shift(std::uint32_t value, KernelPath, std::uint32_t& source, OpParams& params) {
  source = 0;
  // A shift of 8 already moves every bit out of an 8-bit channel, so larger counts are cut to 8
  // and negative ones to 0.
  params.shift = std::clamp(static_cast<int>(value), 0, 8);
  return true;
}

}  // namespace

// Paths: plain, MMX, SSE.
MQ_RECT_FILL_MEMBER(FillRect, Copy, Copy, Copy, AsIs)
MQ_QUAD_FILL_MEMBER(FillQuad, Copy, Copy, Copy, AsIs)
MQ_RECT_FILL_MEMBER(BlendFillRect, AlphaKeepA, AlphaKeepA, None, Weighted)
MQ_QUAD_FILL_MEMBER(BlendFillQuad, AlphaKeepA, AlphaKeepA, None, Weighted)
MQ_RECT_FILL_MEMBER(HalfBlendFillRect, HalfKeepA, HalfTruncA0, HalfRoundAll, AsIs)
MQ_FILL_ROW(ScaleRect, Rect, Factor, MultiplyKeepA, MultiplyAll, None, Factor);
// These rows define descriptors only; the public functions of ScaleRect, HalveRect and ShiftRect
// are written out at the end because they take an int or no value instead of a colour.
MQ_FILL_ROW(HalveRect, Rect, None, HalfKeepA, HalfTruncA0, HalfRoundAll, Black);
MQ_FILL_ROW(ShiftRect, Rect, Shift, ShiftKeepA, ShiftA0, ShiftA0, Shift);
// For Add, Sub, Multiply, Screen and Overlay, the Alpha members differ from the opaque ones only
// in their preparation. Darken and Lighten need separate pixel rules, since there the weight is
// applied per pixel.
MQ_RECT_FILL_MEMBER(AddFillRect, AddKeepA, AddKeepA, None, NotBlack)
MQ_QUAD_FILL_MEMBER(AddFillQuad, AddKeepA, AddKeepA, None, NotBlack)
MQ_RECT_FILL_MEMBER(AddFillRectAlpha, AddKeepA, AddKeepA, None, FoldedToBlack)
MQ_QUAD_FILL_MEMBER(AddFillQuadAlpha, AddKeepA, AddKeepA, None, FoldedToBlack)
MQ_RECT_FILL_MEMBER(SubFillRect, SubKeepA, SubKeepA, None, NotBlack)
MQ_QUAD_FILL_MEMBER(SubFillQuad, SubKeepA, SubKeepA, None, NotBlack)
MQ_RECT_FILL_MEMBER(SubFillRectAlpha, SubKeepA, SubKeepA, None, FoldedToBlack)
MQ_QUAD_FILL_MEMBER(SubFillQuadAlpha, SubKeepA, SubKeepA, None, FoldedToBlack)
MQ_RECT_FILL_MEMBER(MultiplyFillRect, MultiplyKeepA, MultiplyKeepA, None, NotWhite)
MQ_QUAD_FILL_MEMBER(MultiplyFillQuad, MultiplyKeepA, MultiplyKeepA, None, NotWhite)
MQ_RECT_FILL_MEMBER(MultiplyFillRectAlpha, MultiplyKeepA, MultiplyKeepA, None, FoldedToWhite)
MQ_QUAD_FILL_MEMBER(MultiplyFillQuadAlpha, MultiplyKeepA, MultiplyKeepA, None, FoldedToWhite)
MQ_RECT_FILL_MEMBER(ScreenFillRect, ScreenKeepA, ScreenKeepA, None, NotBlack)
MQ_QUAD_FILL_MEMBER(ScreenFillQuad, ScreenKeepA, ScreenKeepA, None, NotBlack)
MQ_RECT_FILL_MEMBER(ScreenFillRectAlpha, ScreenKeepA, ScreenKeepA, None, FoldedToBlack)
MQ_QUAD_FILL_MEMBER(ScreenFillQuadAlpha, ScreenKeepA, ScreenKeepA, None, FoldedToBlack)
MQ_RECT_FILL_MEMBER(OverlayFillRect, OverlayPlain, OverlayMmx, None, Overlay)
MQ_QUAD_FILL_MEMBER(OverlayFillQuad, OverlayPlain, OverlayMmx, None, Overlay)
MQ_RECT_FILL_MEMBER(OverlayFillRectAlpha, OverlayPlain, OverlayMmx, None, OverlayAlpha)
MQ_QUAD_FILL_MEMBER(OverlayFillQuadAlpha, OverlayPlain, OverlayMmx, None, OverlayAlpha)
MQ_RECT_FILL_MEMBER(DarkenFillRect, DarkenKeepA, DarkenKeepA, DarkenKeepA, AsIs)
MQ_QUAD_FILL_MEMBER(DarkenFillQuad, DarkenKeepA, DarkenKeepA, DarkenKeepA, AsIs)
MQ_RECT_FILL_MEMBER(DarkenFillRectAlpha, DarkenAlphaKeepA, DarkenAlphaKeepA, DarkenAlphaKeepA, Weighted)
MQ_QUAD_FILL_MEMBER(DarkenFillQuadAlpha, DarkenAlphaKeepA, DarkenAlphaKeepA, DarkenAlphaKeepA, Weighted)
MQ_RECT_FILL_MEMBER(LightenFillRect, LightenKeepA, LightenKeepA, LightenKeepA, AsIs)
MQ_QUAD_FILL_MEMBER(LightenFillQuad, LightenKeepA, LightenKeepA, LightenKeepA, AsIs)
MQ_RECT_FILL_MEMBER(LightenFillRectAlpha, LightenAlphaKeepA, LightenAlphaKeepA, LightenAlphaKeepA, Weighted)
MQ_QUAD_FILL_MEMBER(LightenFillQuadAlpha, LightenAlphaKeepA, LightenAlphaKeepA, LightenAlphaKeepA, Weighted)
MQ_RECT_FILL_MEMBER(LayerFillRect, LayerCopy, LayerCopy, LayerCopy, AsIs)
MQ_RECT_FILL_MEMBER(LayerFillRectAlpha, LayerFillAlpha, LayerFillAlphaMmx, None, Weighted)
MQ_QUAD_FILL_MEMBER(LayerFillQuadAlpha, LayerFillAlpha, LayerFillAlphaMmx, None, Weighted)

namespace {

// The order here need not match the definitions above, but a member left out is not returned by
// ColourFillKernels.
constexpr const FillKernelInfo* kColourFillKernelsMembers[] = {
    &kFillRect,
    &kFillQuad,
    &kBlendFillRect,
    &kBlendFillQuad,
    &kHalfBlendFillRect,
    &kScaleRect,
    &kHalveRect,
    &kShiftRect,
    &kAddFillRect,
    &kAddFillQuad,
    &kAddFillRectAlpha,
    &kAddFillQuadAlpha,
    &kSubFillRect,
    &kSubFillQuad,
    &kSubFillRectAlpha,
    &kSubFillQuadAlpha,
    &kMultiplyFillRect,
    &kMultiplyFillQuad,
    &kMultiplyFillRectAlpha,
    &kMultiplyFillQuadAlpha,
    &kScreenFillRect,
    &kScreenFillQuad,
    &kScreenFillRectAlpha,
    &kScreenFillQuadAlpha,
    &kOverlayFillRect,
    &kOverlayFillQuad,
    &kOverlayFillRectAlpha,
    &kOverlayFillQuadAlpha,
    &kDarkenFillRect,
    &kDarkenFillQuad,
    &kDarkenFillRectAlpha,
    &kDarkenFillQuadAlpha,
    &kLightenFillRect,
    &kLightenFillQuad,
    &kLightenFillRectAlpha,
    &kLightenFillQuadAlpha,
    &kLayerFillRect,
    &kLayerFillRectAlpha,
    &kLayerFillQuadAlpha,
};

}  // namespace

std::span<const FillKernelInfo* const> kernels::ColourFillKernels() { return kColourFillKernelsMembers; }

void ScaleRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, int k) {
  // A negative k wraps in this cast and is recovered by Factor, which does the clamping.
  kernels::RunRectFill(kScaleRect, rect, clip, dst, static_cast<std::uint32_t>(k));
}

void HalveRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst) {
  // The 0 is only a placeholder, as Black does not read it.
  kernels::RunRectFill(kHalveRect, rect, clip, dst, 0);
}

void ShiftRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, int n) {
  // The range of n is enforced in Shift, so any int may be passed.
  kernels::RunRectFill(kShiftRect, rect, clip, dst, static_cast<std::uint32_t>(n));
}
