/*
 * Draws one source image onto a destination, pixel by pixel, through an alpha source and a blend
 * operator. The walkers in loop_support own clipping and stepping; each function here supplies a
 * callback that turns source coordinates into a colour and blends it into the destination pixel.
 * Most callbacks end in BlendThroughAlphaSource, while the nearest tinted and shaded quads call
 * GetAlpha and ApplyBlendOperator separately, so that the alpha can be scaled between the two.
 * Nearest quads skip a pixel whose texel lies outside the source; filtered quads blend whatever
 * the sampler returns.
 */
#include "03-image/blend/OperatorLoops.h"

#include "03-image/blend/BilinearSample.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/CBlendOperator.h"
#include "03-image/blend/LoopSupport.h"

namespace {

using loop_support::Step;

// Each colour channel multiplied by the tint's (>> 8); alphaToo includes the alpha byte.
std::uint32_t TintChannels(std::uint32_t colour, std::uint32_t tint, bool alphaToo) {
  // With alphaToo the top byte starts at zero because the loop ORs the product in; otherwise the
  // colour's own alpha is carried over untouched.
  std::uint32_t out = alphaToo ? 0 : colour & 0xFF000000u;
  const int channels = alphaToo ? 4 : 3;
  for (int c = 0; c < channels; ++c) {
    // The shift divides by 256, not 255, so a white tint is not neutral: 255 * 255 = 65025, and >>
    // 8 gives 254.
    out |= static_cast<std::uint32_t>((PixelChannel(colour, c) * PixelChannel(tint, c)) >> 8) << (8 * c);
  }
  return out;
}

// With a null srcRect this dereferences params.source, so callers must rule out a null source
// first.
CRect FilterLimits(const TexturedQuadDrawParams& params, const CRect* srcRect) {
  return srcRect != nullptr ? *srcRect : params.source->GetBounds();
}

}  // namespace

void BlitOp(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
            const CAlphaSource& alpha, const CBlendOperator& op) {
  loop_support::ForEachBlitPixel(dst, clip, x, y, src, srcRect, [&](std::uint32_t* d, int sx, int sy) {
    BlendThroughAlphaSource(alpha, op, d, src.Row(sy)[sx]);
  });
}

void StretchBlitNearestOp(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& src,
                          const CRect* srcRect, const CAlphaSource& alpha, const CBlendOperator& op) {
  StretchSetup setup;
  // Both images are tested before the setup function runs, and setup is used only once that
  // function has returned true.
  if (!loop_support::HasPixels(dst) || !loop_support::HasPixels(src) ||
      !SetupStretchNearest(dstRect, srcRect, dst, src, clip, setup)) {
    return;
  }
  loop_support::ForEachStretchNearestPixel(
      setup, dst, [&](std::uint32_t* d, int sx, int sy) { BlendThroughAlphaSource(alpha, op, d, src.Row(sy)[sx]); });
}

void StretchBlitBilinearOp(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& src,
                           const CRect* srcRect, const CAlphaSource& alpha, const CBlendOperator& op) {
  StretchSetup setup;
  if (!loop_support::HasPixels(dst) || !loop_support::HasPixels(src) ||
      !SetupStretchBilinear(dstRect, srcRect, dst, src, clip, setup)) {
    return;
  }
  // The sampler holds a current row: the first callback sets it from v, and Sample(u) then reads
  // along it. Sampling before SetRow would have no row to work on.
  StretchBilinearSampler sampler(src, srcRect);
  loop_support::ForEachStretchBilinearPixel(
      setup, dst, [&](std::int32_t v) { sampler.SetRow(v); },
      [&](std::uint32_t* d, std::int32_t u) { BlendThroughAlphaSource(alpha, op, d, sampler.Sample(u)); });
}

void QuadBlitOp(const TexturedQuadDrawParams& params, const CAlphaSource& alpha, const CBlendOperator& op) {
  loop_support::ForEachTexturedQuadPixel(params, loop_support::TexelOrigin::kNearest,
                                         [&](std::uint32_t* d, std::int32_t u, std::int32_t v) {
                                           std::uint32_t texel = 0;
                                           // A false return means no texel at (u, v), and the
                                           // destination pixel stays as it was.
                                           if (loop_support::NearestTexel(*params.source, u, v, texel)) {
                                             BlendThroughAlphaSource(alpha, op, d, texel);
                                           }
                                         });
}

void QuadBlitOpTinted(const TexturedQuadDrawParams& params, std::uint32_t tint, const CAlphaSource& alpha,
                      const CBlendOperator& op) {
  const int tintAlpha = static_cast<int>(PixelAlpha(tint));
  loop_support::ForEachTexturedQuadPixel(
      params, loop_support::TexelOrigin::kNearest, [&](std::uint32_t* d, std::int32_t u, std::int32_t v) {
        std::uint32_t texel = 0;
        if (!loop_support::NearestTexel(*params.source, u, v, texel)) {
          return;
        }
        // The alpha source sees the texel before tinting, so an alpha derived from the colour does
        // not depend on the tint.
        const int a = alpha.GetAlpha(d, texel);
        // The + 1 keeps full alpha lossless: a = 255 with tint alpha 255 gives (256 * 255) >> 8 =
        // 255, while a = 0 still gives 0. Half and half, 128 and 128, gives (129 * 128) >> 8 = 64.
        // The texel's own alpha byte reaches the operator unchanged.
        ApplyBlendOperator(op, ((a + 1) * tintAlpha) >> 8, d, TintChannels(texel, tint, false));
      });
}

void QuadBlitOpShaded(const TexturedQuadDrawParams& params, const std::uint32_t colours[4], const CAlphaSource& alpha,
                      const CBlendOperator& op) {
  CRect clip;
  // The clip is worked out here because this function runs the scan itself instead of going
  // through ForEachTexturedQuadPixel.
  if (!loop_support::TexturedQuadClip(params, clip)) {
    return;
  }
  // 0 to -1 is an empty row range, which stands until the scan sets a real one.
  int firstRow = 0;
  int lastRow = -1;
  // The scan has to come before the row walk, which takes firstRow and lastRow from it.
  // Destination corner, texture corner and colour are matched by index, so colours[i] belongs to
  // p<i> and q<i>.
  ScanQuadUVColor(firstRow, lastRow, clip, *params.p0, *params.p1, *params.p2, *params.p3, *params.q0, *params.q1,
                  *params.q2, *params.q3, colours[0], colours[1], colours[2], colours[3]);
  loop_support::ForEachQuadRow(
      *params.destination, clip, firstRow, lastRow, GetSpanUVColor, [&](std::uint32_t* d, ScanSpan& span) {
        std::uint32_t texel = 0;
        if (loop_support::NearestTexel(*params.source, span.u, span.v, texel)) {
          const int a = alpha.GetAlpha(d, texel);
          // channel[] holds alpha, red, green, blue in 8.16; the pixel's bytes are blue, green, red.
          const std::uint32_t shade = MakePixel((span.channel[3] >> 16) & 0xFF, (span.channel[2] >> 16) & 0xFF,
                                                (span.channel[1] >> 16) & 0xFF, 0);
          // The shift by 24 drops the 16 fraction bits and divides by 256. With a = 255 and an
          // interpolated alpha of exactly 255 the result is 254, so a fully opaque quad goes
          // through BlendWithAlpha and not through Blend.
          const auto shadedAlpha =
              static_cast<int>((static_cast<std::uint64_t>(a) * static_cast<std::uint32_t>(span.channel[0])) >> 24);
          ApplyBlendOperator(op, shadedAlpha, d, TintChannels(texel, shade, false));
        }
        // Stepping happens outside the texel test: a skipped pixel must still advance the
        // coordinates and colours, or the rest of the row would be drawn displaced.
        span.u = Step(span.u, span.du);
        span.v = Step(span.v, span.dv);
        for (int c = 0; c < 4; ++c) {
          span.channel[c] = Step(span.channel[c], span.channelStep[c]);
        }
      });
}

void QuadBlitBilinearOp(const TexturedQuadDrawParams& params, const CRect* srcRect, const CAlphaSource& alpha,
                        const CBlendOperator& op) {
  // FilterLimits and the callback both dereference the source, so this test must stay ahead of
  // them.
  if (params.source == nullptr) {
    return;
  }
  const CRect limits = FilterLimits(params, srcRect);
  loop_support::ForEachTexturedQuadPixel(
      params, loop_support::TexelOrigin::kFilter, [&](std::uint32_t* d, std::int32_t u, std::int32_t v) {
        BlendThroughAlphaSource(alpha, op, d, SampleQuadBilinear(*params.source, limits, u, v));
      });
}

void QuadBlitBilinearOpTinted(const TexturedQuadDrawParams& params, const CRect* srcRect, std::uint32_t tint,
                              const CAlphaSource& alpha, const CBlendOperator& op) {
  if (params.source == nullptr) {
    return;
  }
  const CRect limits = FilterLimits(params, srcRect);
  loop_support::ForEachTexturedQuadPixel(
      params, loop_support::TexelOrigin::kFilter, [&](std::uint32_t* d, std::int32_t u, std::int32_t v) {
        // Here the tint is applied first, alpha byte included, so the alpha source judges the
        // tinted sample. QuadBlitOpTinted does it the other way round.
        BlendThroughAlphaSource(alpha, op, d,
                                TintChannels(SampleQuadBilinear(*params.source, limits, u, v), tint, true));
      });
}

void BlendImagePixel(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, int sx, int sy,
                     const CAlphaSource& alpha, const CBlendOperator& op) {
  // The pixel tests come before the bounds tests, and all four must pass before the rows are
  // indexed below.
  if (!loop_support::HasPixels(dst) || !loop_support::HasPixels(src) || !dst.GetBounds().ContainsPoint(x, y) ||
      !src.GetBounds().ContainsPoint(sx, sy)) {
    return;
  }
  // A named object, so that it lives until the function returns and covers the blend below; an
  // unnamed temporary would end on this line.
  const ScopedDissolveOrigin origin(dst.GetPixels());
  BlendThroughAlphaSource(alpha, op, dst.Row(y) + x, src.Row(sy)[sx]);
}
