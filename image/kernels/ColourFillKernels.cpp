/*
 * Constant-colour fills of rectangles and quads, each described by a record that holds the area,
 * the kind of value, one span operation per CPU path and a preparation function. The preparation
 * turns the caller's value into a constant source pixel and operation parameters, and returns
 * false when the value would change nothing. The public functions, most of them generated by two
 * macros, only pass their record and arguments to kernels::RunRectFill or kernels::RunQuadFill.
 * Most alpha variants reuse the opaque operation by folding alpha into the colour beforehand.
 * kMembers exposes the records through kernels::ColourFillKernels.
 */
#include "image/kernels/ColourFillKernels.h"

#include <algorithm>

#include "image/kernels/KernelDispatch.h"
#include "image/kernels/KernelFamilies.h"
#include "image/kernels/ops/PixelMath.h"

namespace {

using kernels::FillArea;
using kernels::FillKernelInfo;
using kernels::FillValue;
using kernels::OpParams;
using Op = kernels::SpanOp;
constexpr Op kNo = Op::kNone;

// Masks off alpha, so the neutral-colour tests below look at the three colour channels only.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

int AlphaOf(std::uint32_t colour) { return static_cast<int>(colour >> 24); }

// Preparations: the value becomes the constant source pixel and the parameters.

bool AsIs(std::uint32_t colour, KernelPath, std::uint32_t& source, OpParams&) {
  // Accepts every value, including colours with alpha 0, so it suits operations for which no
  // colour is ruled out beforehand.
  source = colour;
  return true;
}

// For operations weighted by the colour's alpha, where alpha 0 would leave the destination as it
// is.
bool Weighted(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  return AlphaOf(colour) != 0 && AsIs(colour, path, source, params);
}

// Black is neutral for add, subtract and screen. Alpha does not matter here: 0xFF000000 is refused
// like 0.
bool NotBlack(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  return (colour & kColourBits) != 0 && AsIs(colour, path, source, params);
}

// White is neutral for multiply, so it is refused whatever its alpha.
bool NotWhite(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  return (colour & kColourBits) != kColourBits && AsIs(colour, path, source, params);
}

// Each channel floor(c × a / 255), alpha byte 0; then the opaque member's test.
bool FoldedToBlack(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  const int a = AlphaOf(colour);
  if (a == 0) {
    return false;
  }
  // With alpha 128 a channel of 200 becomes 200 x 128 / 255 = 100. The test for black has to
  // follow the folding, because a faint colour can round away: 0x80010101 folds to 0 and is
  // refused.
  const std::uint32_t folded = kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return c * a / 255; });
  return NotBlack(folded, path, source, params);
}

// Each channel 255 − floor((255 − c) × a / 255), alpha byte 0; then the opaque member's test.
bool FoldedToWhite(std::uint32_t colour, KernelPath path, std::uint32_t& source, OpParams& params) {
  const int a = AlphaOf(colour);
  if (a == 0) {
    return false;
  }
  // Fades the colour towards white, the neutral value of multiply: with alpha 128 a channel of 55
  // becomes 255 - 200 x 128 / 255 = 155. 0x80FEFEFE folds to pure white and is refused.
  const std::uint32_t folded =
      kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return 255 - (255 - c) * a / 255; });
  return NotWhite(folded, path, source, params);
}

// Fills in the two overlay colours, both pulled towards 128 as alpha falls. Mid grey gives 128 for
// both, whatever the alpha, so it is refused along with alpha 0.
bool OverlayWithAlpha(std::uint32_t colour, int a, OpParams& params) {
  if (a == 0 || (colour & kColourBits) == 0x808080u) {
    return false;
  }
  // A channel of 200 with a = 128 gives low 128 + 36 = 164 and high 128 - 36 = 92. The two always
  // add up to 256, and since a is at most 255 both stay within 1 to 255.
  params.low = kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return 128 - (128 - c) * a / 256; });
  params.high = kernels::pixel::MapColour(colour, 0, 0, [&](int c, int) { return 128 - (c - 128) * a / 256; });
  return true;
}

// Overlay at full strength: the alpha byte of the colour is ignored and 255 takes its place.
bool Overlay(std::uint32_t colour, KernelPath, std::uint32_t& source, OpParams& params) {
  source = colour;
  return OverlayWithAlpha(colour, 255, params);
}

// Differs from Overlay only in taking the strength from the colour. source is set even when the
// result is false, so it means something only after true.
bool OverlayAlpha(std::uint32_t colour, KernelPath, std::uint32_t& source, OpParams& params) {
  source = colour;
  return OverlayWithAlpha(colour, AlphaOf(colour), params);
}

// k as a grey source; the MMX path multiplies the alpha by 255.
bool Factor(std::uint32_t value, KernelPath path, std::uint32_t& source, OpParams&) {
  // The value comes from an int cast to unsigned, so it is cast back before clamping: -5 becomes 0
  // rather than a huge factor, and 300 becomes 255.
  const auto k = static_cast<std::uint32_t>(std::clamp(static_cast<int>(value), 0, 255));
  // k = 128 gives 0x00808080 on the plain path and 0xFF808080 on the others. The 255 in the alpha
  // byte goes with kMultiplyAll in ScaleRect's MMX slot; the plain slot holds kMultiplyKeepA.
  source = k * 0x010101u | (path == KernelPath::kPlain ? 0u : 0xFF000000u);
  return true;
}

// Ignores the value: averaging with black is what halves the destination.
bool Black(std::uint32_t, KernelPath, std::uint32_t& source, OpParams&) {
  source = 0;
  return true;
}

bool Shift(std::uint32_t value, KernelPath, std::uint32_t& source, OpParams& params) {
  source = 0;
  // A shift by 8 already moves a whole channel byte out, so larger amounts add nothing; negative
  // ones count as 0. The amount travels in params, not in the source pixel.
  params.shift = std::clamp(static_cast<int>(value), 0, 8);
  return true;
}

constexpr FillArea kRect = FillArea::kRect;
constexpr FillArea kQuad = FillArea::kQuad;
constexpr FillValue kColour = FillValue::kColour;

// Paths: plain, MMX, SSE.
constexpr FillKernelInfo kFillRect{"FillRect", kRect, kColour, {Op::kCopy, Op::kCopy, Op::kCopy}, AsIs};
// Rectangle and quad versions of a fill share operations and preparation and differ only in the
// area, so a change to one normally belongs in the other too.
constexpr FillKernelInfo kFillQuad{"FillQuad", kQuad, kColour, {Op::kCopy, Op::kCopy, Op::kCopy}, AsIs};
constexpr FillKernelInfo kBlendFillRect{"BlendFillRect", kRect, kColour, {Op::kAlphaKeepA, Op::kAlphaKeepA, kNo},
                                        Weighted};
constexpr FillKernelInfo kBlendFillQuad{"BlendFillQuad", kQuad, kColour, {Op::kAlphaKeepA, Op::kAlphaKeepA, kNo},
                                        Weighted};
// Prepared with AsIs, so the colour's alpha neither weights the mix nor causes a fill to be
// refused.
constexpr FillKernelInfo kHalfBlendFillRect{"HalfBlendFillRect", kRect, kColour,
                                            {Op::kHalfKeepA, Op::kHalfTruncA0, Op::kHalfRoundAll}, AsIs};
// Its value is a factor rather than a colour, and unlike MultiplyFillRect it does not refuse 255,
// the factor that corresponds to white.
constexpr FillKernelInfo kScaleRect{"ScaleRect", kRect, FillValue::kFactor,
                                    {Op::kMultiplyKeepA, Op::kMultiplyAll, kNo}, Factor};
// The same three operations as HalfBlendFillRect, with black as the constant source.
constexpr FillKernelInfo kHalveRect{"HalveRect", kRect, FillValue::kNone,
                                    {Op::kHalfKeepA, Op::kHalfTruncA0, Op::kHalfRoundAll}, Black};
constexpr FillKernelInfo kShiftRect{"ShiftRect", kRect, FillValue::kShift,
                                    {Op::kShiftKeepA, Op::kShiftA0, Op::kShiftA0}, Shift};

constexpr FillKernelInfo kAddFillRect{"AddFillRect", kRect, kColour, {Op::kAddKeepA, Op::kAddKeepA, kNo}, NotBlack};
constexpr FillKernelInfo kAddFillQuad{"AddFillQuad", kQuad, kColour, {Op::kAddKeepA, Op::kAddKeepA, kNo}, NotBlack};
// Same operation as AddFillRect: alpha is spent once on the colour in FoldedToBlack, so the span
// needs no weight for each pixel.
constexpr FillKernelInfo kAddFillRectAlpha{"AddFillRectAlpha", kRect, kColour, {Op::kAddKeepA, Op::kAddKeepA, kNo},
                                           FoldedToBlack};
constexpr FillKernelInfo kAddFillQuadAlpha{"AddFillQuadAlpha", kQuad, kColour, {Op::kAddKeepA, Op::kAddKeepA, kNo},
                                           FoldedToBlack};
constexpr FillKernelInfo kSubFillRect{"SubFillRect", kRect, kColour, {Op::kSubKeepA, Op::kSubKeepA, kNo}, NotBlack};
constexpr FillKernelInfo kSubFillQuad{"SubFillQuad", kQuad, kColour, {Op::kSubKeepA, Op::kSubKeepA, kNo}, NotBlack};
// Subtracting a colour scaled by alpha is the weighted subtraction, so the black folding serves
// here as well.
constexpr FillKernelInfo kSubFillRectAlpha{"SubFillRectAlpha", kRect, kColour, {Op::kSubKeepA, Op::kSubKeepA, kNo},
                                           FoldedToBlack};
constexpr FillKernelInfo kSubFillQuadAlpha{"SubFillQuadAlpha", kQuad, kColour, {Op::kSubKeepA, Op::kSubKeepA, kNo},
                                           FoldedToBlack};
constexpr FillKernelInfo kMultiplyFillRect{"MultiplyFillRect", kRect, kColour,
                                           {Op::kMultiplyKeepA, Op::kMultiplyKeepA, kNo}, NotWhite};
constexpr FillKernelInfo kMultiplyFillQuad{"MultiplyFillQuad", kQuad, kColour,
                                           {Op::kMultiplyKeepA, Op::kMultiplyKeepA, kNo}, NotWhite};
// Folds towards white instead of black, since that is the colour multiply leaves alone; black
// folding would darken more as alpha fell.
constexpr FillKernelInfo kMultiplyFillRectAlpha{"MultiplyFillRectAlpha", kRect, kColour,
                                                {Op::kMultiplyKeepA, Op::kMultiplyKeepA, kNo}, FoldedToWhite};
constexpr FillKernelInfo kMultiplyFillQuadAlpha{"MultiplyFillQuadAlpha", kQuad, kColour,
                                                {Op::kMultiplyKeepA, Op::kMultiplyKeepA, kNo}, FoldedToWhite};
constexpr FillKernelInfo kScreenFillRect{"ScreenFillRect", kRect, kColour, {Op::kScreenKeepA, Op::kScreenKeepA, kNo},
                                         NotBlack};
constexpr FillKernelInfo kScreenFillQuad{"ScreenFillQuad", kQuad, kColour, {Op::kScreenKeepA, Op::kScreenKeepA, kNo},
                                         NotBlack};
// Screen shares its neutral colour with add, hence the same preparation.
constexpr FillKernelInfo kScreenFillRectAlpha{"ScreenFillRectAlpha", kRect, kColour,
                                              {Op::kScreenKeepA, Op::kScreenKeepA, kNo}, FoldedToBlack};
constexpr FillKernelInfo kScreenFillQuadAlpha{"ScreenFillQuadAlpha", kQuad, kColour,
                                              {Op::kScreenKeepA, Op::kScreenKeepA, kNo}, FoldedToBlack};
constexpr FillKernelInfo kOverlayFillRect{"OverlayFillRect", kRect, kColour,
                                          {Op::kOverlayPlain, Op::kOverlayMmx, kNo}, Overlay};
constexpr FillKernelInfo kOverlayFillQuad{"OverlayFillQuad", kQuad, kColour,
                                          {Op::kOverlayPlain, Op::kOverlayMmx, kNo}, Overlay};
// The operations match the opaque overlay; alpha acts only through the low and high colours that
// OverlayAlpha prepares.
constexpr FillKernelInfo kOverlayFillRectAlpha{"OverlayFillRectAlpha", kRect, kColour,
                                               {Op::kOverlayPlain, Op::kOverlayMmx, kNo}, OverlayAlpha};
constexpr FillKernelInfo kOverlayFillQuadAlpha{"OverlayFillQuadAlpha", kQuad, kColour,
                                               {Op::kOverlayPlain, Op::kOverlayMmx, kNo}, OverlayAlpha};
// No colour is refused, not even one that happens to leave the destination unchanged.
constexpr FillKernelInfo kDarkenFillRect{"DarkenFillRect", kRect, kColour,
                                         {Op::kDarkenKeepA, Op::kDarkenKeepA, Op::kDarkenKeepA}, AsIs};
constexpr FillKernelInfo kDarkenFillQuad{"DarkenFillQuad", kQuad, kColour,
                                         {Op::kDarkenKeepA, Op::kDarkenKeepA, Op::kDarkenKeepA}, AsIs};
// Has an operation of its own, because which of two colours is darker depends on each destination
// pixel and so alpha cannot be folded into the colour in advance.
constexpr FillKernelInfo kDarkenFillRectAlpha{"DarkenFillRectAlpha", kRect, kColour,
                                              {Op::kDarkenAlphaKeepA, Op::kDarkenAlphaKeepA, Op::kDarkenAlphaKeepA},
                                              Weighted};
constexpr FillKernelInfo kDarkenFillQuadAlpha{"DarkenFillQuadAlpha", kQuad, kColour,
                                              {Op::kDarkenAlphaKeepA, Op::kDarkenAlphaKeepA, Op::kDarkenAlphaKeepA},
                                              Weighted};
constexpr FillKernelInfo kLightenFillRect{"LightenFillRect", kRect, kColour,
                                          {Op::kLightenKeepA, Op::kLightenKeepA, Op::kLightenKeepA}, AsIs};
constexpr FillKernelInfo kLightenFillQuad{"LightenFillQuad", kQuad, kColour,
                                          {Op::kLightenKeepA, Op::kLightenKeepA, Op::kLightenKeepA}, AsIs};
// As with darken, the alpha weight is left to the operation, and Weighted only turns away alpha 0.
constexpr FillKernelInfo kLightenFillRectAlpha{
    "LightenFillRectAlpha", kRect, kColour,
    {Op::kLightenAlphaKeepA, Op::kLightenAlphaKeepA, Op::kLightenAlphaKeepA}, Weighted};
constexpr FillKernelInfo kLightenFillQuadAlpha{
    "LightenFillQuadAlpha", kQuad, kColour,
    {Op::kLightenAlphaKeepA, Op::kLightenAlphaKeepA, Op::kLightenAlphaKeepA}, Weighted};
constexpr FillKernelInfo kLayerFillRect{"LayerFillRect", kRect, kColour,
                                        {Op::kLayerCopy, Op::kLayerCopy, Op::kLayerCopy}, AsIs};
// The MMX operation is a separate one from the plain one, and there is no SSE operation, in
// contrast to LayerFillRect, which uses kLayerCopy on all three paths.
constexpr FillKernelInfo kLayerFillRectAlpha{"LayerFillRectAlpha", kRect, kColour,
                                             {Op::kLayerFillAlpha, Op::kLayerFillAlphaMmx, kNo}, Weighted};
constexpr FillKernelInfo kLayerFillQuadAlpha{"LayerFillQuadAlpha", kQuad, kColour,
                                             {Op::kLayerFillAlpha, Op::kLayerFillAlphaMmx, kNo}, Weighted};

// Kept by hand: a record missing here still works through its function but is absent from
// ColourFillKernels.
constexpr const FillKernelInfo* kMembers[] = {
    &kFillRect,           &kFillQuad,           &kBlendFillRect,         &kBlendFillQuad,
    &kHalfBlendFillRect,  &kScaleRect,          &kHalveRect,             &kShiftRect,
    &kAddFillRect,        &kAddFillQuad,        &kAddFillRectAlpha,      &kAddFillQuadAlpha,
    &kSubFillRect,        &kSubFillQuad,        &kSubFillRectAlpha,      &kSubFillQuadAlpha,
    &kMultiplyFillRect,   &kMultiplyFillQuad,   &kMultiplyFillRectAlpha, &kMultiplyFillQuadAlpha,
    &kScreenFillRect,     &kScreenFillQuad,     &kScreenFillRectAlpha,   &kScreenFillQuadAlpha,
    &kOverlayFillRect,    &kOverlayFillQuad,    &kOverlayFillRectAlpha,  &kOverlayFillQuadAlpha,
    &kDarkenFillRect,     &kDarkenFillQuad,     &kDarkenFillRectAlpha,   &kDarkenFillQuadAlpha,
    &kLightenFillRect,    &kLightenFillQuad,    &kLightenFillRectAlpha,  &kLightenFillQuadAlpha,
    &kLayerFillRect,      &kLayerFillRectAlpha, &kLayerFillQuadAlpha,
};

}  // namespace

// Refers to static constant storage, so the span never expires and its entries are shared, not
// copied.
std::span<const FillKernelInfo* const> kernels::ColourFillKernels() { return kMembers; }

// Pastes k in front of the function name to find the record, so FillRect needs a record called
// exactly kFillRect; a mismatch fails to compile.
#define MQ_RECT_FILL(name)                                                                     \
  void name(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour) { \
    kernels::RunRectFill(k##name, rect, clip, dst, colour);                                  \
  }
// The quad form takes no separate rectangle, clip or destination; everything but the colour
// arrives in params.
#define MQ_QUAD_FILL(name) \
  void name(const QuadDrawParams& params, std::uint32_t colour) { kernels::RunQuadFill(k##name, params, colour); }

// Each line defines one public function. A fill whose value is not a colour has a different
// signature and is written out after the macros are undefined.
MQ_RECT_FILL(FillRect)
MQ_QUAD_FILL(FillQuad)
MQ_RECT_FILL(BlendFillRect)
MQ_QUAD_FILL(BlendFillQuad)
MQ_RECT_FILL(HalfBlendFillRect)
MQ_RECT_FILL(AddFillRect)
MQ_QUAD_FILL(AddFillQuad)
MQ_RECT_FILL(AddFillRectAlpha)
MQ_QUAD_FILL(AddFillQuadAlpha)
MQ_RECT_FILL(SubFillRect)
MQ_QUAD_FILL(SubFillQuad)
MQ_RECT_FILL(SubFillRectAlpha)
MQ_QUAD_FILL(SubFillQuadAlpha)
MQ_RECT_FILL(MultiplyFillRect)
MQ_QUAD_FILL(MultiplyFillQuad)
MQ_RECT_FILL(MultiplyFillRectAlpha)
MQ_QUAD_FILL(MultiplyFillQuadAlpha)
MQ_RECT_FILL(ScreenFillRect)
MQ_QUAD_FILL(ScreenFillQuad)
MQ_RECT_FILL(ScreenFillRectAlpha)
MQ_QUAD_FILL(ScreenFillQuadAlpha)
MQ_RECT_FILL(OverlayFillRect)
MQ_QUAD_FILL(OverlayFillQuad)
MQ_RECT_FILL(OverlayFillRectAlpha)
MQ_QUAD_FILL(OverlayFillQuadAlpha)
MQ_RECT_FILL(DarkenFillRect)
MQ_QUAD_FILL(DarkenFillQuad)
MQ_RECT_FILL(DarkenFillRectAlpha)
MQ_QUAD_FILL(DarkenFillQuadAlpha)
MQ_RECT_FILL(LightenFillRect)
MQ_QUAD_FILL(LightenFillQuad)
MQ_RECT_FILL(LightenFillRectAlpha)
MQ_QUAD_FILL(LightenFillQuadAlpha)
MQ_RECT_FILL(LayerFillRect)
MQ_RECT_FILL(LayerFillRectAlpha)
MQ_QUAD_FILL(LayerFillQuadAlpha)

#undef MQ_RECT_FILL
#undef MQ_QUAD_FILL

void ScaleRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, int k) {
  // The cast keeps the bits of a negative k, which Factor turns back into an int and clamps to 0.
  kernels::RunRectFill(kScaleRect, rect, clip, dst, static_cast<std::uint32_t>(k));
}

void HalveRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst) {
  // The 0 only fills the value parameter; Black never reads it.
  kernels::RunRectFill(kHalveRect, rect, clip, dst, 0);
}

void ShiftRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, int n) {
  // A negative n survives the cast in the same way, and Shift clamps it to 0.
  kernels::RunRectFill(kShiftRect, rect, clip, dst, static_cast<std::uint32_t>(n));
}
