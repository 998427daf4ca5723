/*
 * Blends one source pixel into a destination pixel whose alpha byte counts. The over and under
 * operators choose a path by that byte: a transparent destination takes the source, an opaque one
 * needs no division, and in between WeightedMix divides by the new alpha. AlphaTargetOperator runs
 * its inner mode and then the under operator on such in-between pixels, so SetInner has to come
 * before any drawing.
 */
#include "03-image/blend/AlphaTargetOperators.h"

#include "02-base/math/MathTables.h"
#include "03-image/blend/BlendTables.h"

namespace {

// Each colour channel ((d * dw + s * sw) * r) >> 16: the weighted sum times 65536 / (dw + sw) from the reciprocal
// table, the result under alpha byte na.
std::uint32_t WeightedMix(std::uint32_t d, int dw, std::uint32_t s, int sw, std::uint32_t na) {
  // Dividing by na is right because the callers' weights add up to it, as 64 and 128 do for na =
  // 192.
  const std::int64_t r = GetReciprocalTable()[na];
  int out[3];
  for (int c = 0; c < 3; ++c) {
    out[c] = static_cast<int>(((PixelChannel(d, c) * dw + PixelChannel(s, c) * sw) * r) >> 16);
  }
  return MakePixel(out[0], out[1], out[2], na);
}

// Each colour channel (s * a + d * (256 - a)) >> 8 under alpha byte na.
std::uint32_t Lerp256Pixel(std::uint32_t d, std::uint32_t s, int a, std::uint32_t na) {
  int out[3];
  for (int c = 0; c < 3; ++c) {
    // The weights add up to 256, so a = 255 still leaves d one part: 255 over 0 gives 65025 >> 8 =
    // 254.
    out[c] = (PixelChannel(s, c) * a + PixelChannel(d, c) * (256 - a)) >> 8;
  }
  return MakePixel(out[0], out[1], out[2], na);
}

}  // namespace

void AlphaOverOperator::Blend(std::uint32_t* dst, std::uint32_t src) const { *dst = WithAlphaByte(src, 255); }

void AlphaOverOperator::BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const {
  if (alpha <= 0) {
    return;
  }
  const std::uint32_t d = *dst;
  const int da = static_cast<int>(PixelAlpha(d));
  if (da == 0) {
    *dst = WithAlphaByte(src, static_cast<std::uint32_t>(alpha));
  } else if (da == 255) {
    *dst = Lerp256Pixel(d, src, alpha, 255);
  } else {
    // The part of the old coverage that still shows. With da and alpha both 128, t is 64 and na is
    // 192: the destination weighs one third, the source two thirds.
    const int t = ((256 - alpha) * da) >> 8;
    const int na = alpha + t;
    *dst = WeightedMix(d, t, src, alpha, static_cast<std::uint32_t>(na));
  }
}

void AlphaUnderOperator::Blend(std::uint32_t* dst, std::uint32_t src) const {
  const std::uint32_t d = *dst;
  const int da = static_cast<int>(PixelAlpha(d));
  if (da == 0) {
    *dst = WithAlphaByte(src, 255);
  } else if (da != 255) {
    *dst = Lerp256Pixel(src, d, da, 255);
  }
}

void AlphaUnderOperator::BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const {
  if (alpha <= 0) {
    return;
  }
  const std::uint32_t d = *dst;
  const int da = static_cast<int>(PixelAlpha(d));
  if (da == 0) {
    *dst = WithAlphaByte(src, static_cast<std::uint32_t>(alpha));
    return;
  }
  if (da == 255) {
    return;
  }
  // The mirror of the over case: the source fills only what the destination leaves open. With da
  // and alpha both 128 the weights are 128 for the destination and 64 for the source.
  const int t = ((256 - da) * alpha) >> 8;
  const std::uint32_t na = static_cast<std::uint32_t>(da + t) & 0xFFu;
  if (na == 0) {
    return;
  }
  *dst = WeightedMix(d, da, src, t, na);
}

void DissolveOpaqueOperator::Blend(std::uint32_t* dst, std::uint32_t src) const { *dst = WithAlphaByte(src, 255); }

void DissolveOpaqueOperator::BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const {
  if (alpha == 255 || static_cast<std::int8_t>(DissolveNoiseAt(dst)) < alpha) {
    Blend(dst, src);
  }
}

void AlphaTargetOperator::Blend(std::uint32_t* dst, std::uint32_t src) const {
  if (inner_ == nullptr) {
    return;
  }
  // A dissolving inner operator only selects this path; dissolve_ does the drawing and writes
  // alpha 255.
  if (inner_->IsDissolve()) {
    dissolve_.Blend(dst, src);
    return;
  }
  const std::uint32_t da = PixelAlpha(*dst);
  if (da == 0) {
    *dst = WithAlphaByte(src, 255);
  } else if (da == 255) {
    inner_->Blend(dst, src);
  } else {
    // The mode has to run first: under_ keeps its result in front and puts the plain source behind
    // it. under_ reads the alpha byte again, so the inner operator must leave that byte alone. At
    // da = 128 the colour is then half mode result, half source.
    inner_->Blend(dst, src);
    under_.Blend(dst, src);
  }
}

void AlphaTargetOperator::BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const {
  if (alpha <= 0 || inner_ == nullptr) {
    return;
  }
  if (inner_->IsDissolve()) {
    ApplyBlendOperator(dissolve_, alpha, dst, src);
    return;
  }
  const std::uint32_t da = PixelAlpha(*dst);
  if (da == 0) {
    *dst = WithAlphaByte(src, static_cast<std::uint32_t>(alpha));
  } else if (da == 255) {
    ApplyBlendOperator(*inner_, alpha, dst, src);
  } else {
    ApplyBlendOperator(*inner_, alpha, dst, src);
    ApplyBlendOperator(under_, alpha, dst, src);
  }
}
