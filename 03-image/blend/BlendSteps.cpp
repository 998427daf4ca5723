/*
 * Computes single pixels of cross-fades and masked draws. The two fade steps mix a pair of source
 * pixels into one colour with FadeColour, using a fixed weight or one taken from a mask, and blend
 * it through the alpha source. The masked draw has a single source: it asks the alpha source for
 * an opacity, scales that by the mask's coverage and applies the operator directly.
 */
#include "03-image/blend/BlendSteps.h"

#include <algorithm>

#include "02-base/math/MathTables.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/CBlendOperator.h"

namespace {

// A pixel from a picture without alpha counts as opaque, whatever its top byte holds.
std::uint32_t EffectiveAlpha(std::uint32_t pixel, bool hasAlpha) { return hasAlpha ? PixelAlpha(pixel) : 255u; }

// The colour of a fade from A (weight wA, 0..255) to B (weight 256 - wA) with alphas aA and aB. False when the mix
// is fully transparent.
bool FadeColour(std::uint32_t a, std::uint32_t b, int aA, int aB, int wA, std::uint32_t& colour) {
  // The weights total 256, so the shift by 8 divides exactly and equal channels stay unchanged. As
  // wA stops at 255, B keeps at least 1/256: channels 200 and 0 at wA = 255 give 51000 >> 8 = 199.
  const int wB = 256 - wA;
  const bool sameRgb = ((a ^ b) & 0x00FFFFFFu) == 0;
  if (aA == aB) {
    if (sameRgb) {
      colour = WithAlphaByte(a, static_cast<std::uint32_t>(aA));
      return true;
    }
    int out[3];
    for (int c = 0; c < 3; ++c) {
      out[c] = (PixelChannel(a, c) * wA + PixelChannel(b, c) * wB) >> 8;
    }
    colour = MakePixel(out[0], out[1], out[2], static_cast<std::uint32_t>(aA));
    return true;
  }
  if (sameRgb) {
    colour = WithAlphaByte(a, static_cast<std::uint32_t>((wA * aA + wB * aB) >> 8));
    return true;
  }
  // Only B is visible, so its RGB is kept whole; mixing in the colour of a fully transparent pixel
  // would tint the result.
  if (aA == 0) {
    colour = WithAlphaByte(b, static_cast<std::uint32_t>((wB * aB) >> 8));
    return true;
  }
  if (aB == 0) {
    // The + 1 makes up for wA ending at 255: an alpha of 200 at full weight stays 256 * 200 >> 8 =
    // 200 instead of dropping to 199.
    colour = WithAlphaByte(a, static_cast<std::uint32_t>(((wA + 1) * aA) >> 8));
    return true;
  }
  const int na = (wA * aA + wB * aB) >> 8;
  if (na == 0) {
    return false;
  }
  // Each colour counts by its weight times its alpha, so the more opaque pixel dominates. With wA
  // = 128 and alphas 255 and 127, kA is 127, kB is 63 and na is 191; channels 200 and 0 then give
  // about 133, not the 100 of a plain mix. The table entry and the shift by 16 stand in for
  // dividing by na.
  const int kA = (wA * aA) >> 8;
  const int kB = (wB * aB) >> 8;
  const std::int64_t r = GetReciprocalTable()[static_cast<std::size_t>(na)];
  int out[3];
  for (int c = 0; c < 3; ++c) {
    out[c] = static_cast<int>(((PixelChannel(a, c) * kA + PixelChannel(b, c) * kB) * r) >> 16);
  }
  colour = MakePixel(out[0], out[1], out[2], static_cast<std::uint32_t>(na));
  return true;
}

}  // namespace

// x is the progress from first to second: 0 gives weight 255, 0.25 gives 191 and 1 gives 0. Values
// outside 0..1 are clamped to the nearer end.
CrossFadeStep::CrossFadeStep(const CBlendOperator& op, const CAlphaSource& alpha, double x, bool firstHasAlpha,
                             bool secondHasAlpha)
    : op_(op),
      alpha_(alpha),
      weightFirst_(std::clamp(SaturateToInt32((1.0 - x) * 255.0), 0, 255)),
      firstHasAlpha_(firstHasAlpha),
      secondHasAlpha_(secondHasAlpha) {}

void CrossFadeStep::Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second) const {
  const int aA = static_cast<int>(EffectiveAlpha(first, firstHasAlpha_));
  const int aB = static_cast<int>(EffectiveAlpha(second, secondHasAlpha_));
  // Needed because FadeColour takes two zero alphas as equal and would return true with a
  // transparent colour.
  if (aA + aB == 0) {
    return;
  }
  std::uint32_t colour = 0;
  if (FadeColour(first, second, aA, aB, weightFirst_, colour)) {
    BlendThroughAlphaSource(alpha_, op_, dst, colour);
  }
}

MaskedCrossFadeStep::MaskedCrossFadeStep(const CBlendOperator& op, const CAlphaSource& alpha, int softness,
                                         double progress, bool firstHasAlpha, bool secondHasAlpha)
    : op_(op),
      alpha_(alpha),
      rule_(softness, progress),
      firstHasAlpha_(firstHasAlpha),
      secondHasAlpha_(secondHasAlpha) {}

void MaskedCrossFadeStep::Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second,
                               std::uint32_t mask) const {
  const std::uint32_t aA = EffectiveAlpha(first, firstHasAlpha_);
  const std::uint32_t aB = EffectiveAlpha(second, secondHasAlpha_);
  const std::int64_t t = rule_.Coverage(PixelChannel(mask, 0));
  std::uint32_t colour = 0;
  // The ends skip FadeColour and take one picture unmixed; at 255 the mix would still hold 1/256
  // of second. WithAlphaByte writes the effective alpha, so a picture without alpha goes on as
  // opaque.
  if (t <= 0) {
    colour = WithAlphaByte(second, aB);
  } else if (t >= 255) {
    colour = WithAlphaByte(first, aA);
  } else {
    if (!FadeColour(first, second, static_cast<int>(aA), static_cast<int>(aB), static_cast<int>(t), colour)) {
      return;
    }
  }
  BlendThroughAlphaSource(alpha_, op_, dst, colour);
}

MaskedDrawStep::MaskedDrawStep(const CBlendOperator& op, const CAlphaSource& alpha, int softness, double progress,
                               bool invert)
    : op_(op), alpha_(alpha), rule_(softness, progress), invert_(invert) {}

void MaskedDrawStep::Step(std::uint32_t* dst, std::uint32_t source, std::uint32_t mask) const {
  int a = alpha_.GetAlpha(dst, source);
  if (a <= 0) {
    return;
  }
  // XOR with 0xFF turns the mask value around, 60 becoming 195, before the rule sees it.
  const int m = PixelChannel(mask, 0) ^ (invert_ ? 0xFF : 0);
  const std::int64_t t = rule_.Coverage(m);
  if (t <= 0) {
    return;
  }
  // Partial coverage scales the opacity: a = 200 and t = 128 give 201 * 128 >> 8 = 100. The result
  // never exceeds a, and at t >= 255 a is used as it is.
  if (t < 255) {
    a = static_cast<int>(((a + 1) * t) >> 8);
  }
  ApplyBlendOperator(op_, a, dst, source);
}
