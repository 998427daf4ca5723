/*
 * Blends a single colour, or one interpolated between four corners, into a rectangle, a
 * quadrilateral or the covered part of a mask. Each function first narrows the work to a clip
 * inside the destination, then works out an alpha and passes it with the bare RGB to
 * ApplyBlendOperator, which picks the opaque or partial form or skips the pixel.
 */
#include "03-image/blend/ColorLoops.h"

#include <algorithm>

#include "03-image/blend/CBlendOperator.h"
#include "03-image/blend/LoopSupport.h"
#include "03-image/blend/MaskRule.h"

void FillRectOp(CPixelBuffer& dst, const CRect* clip, const CRect& rect, std::uint32_t colour,
                const CBlendOperator& op) {
  const int alpha = static_cast<int>(PixelAlpha(colour));
  CRect region = dst.GetBounds();
  // The tests run in order and stop at the first that fails; region is both input and output, so
  // each intersection narrows the result of the one before.
  if (alpha == 0 || !loop_support::HasPixels(dst) || !CRect::Intersect(region, rect, region) ||
      (clip != nullptr && !CRect::Intersect(region, *clip, region))) {
    return;
  }
  const std::uint32_t rgb = colour & 0x00FFFFFFu;
  // The origin is the buffer's first pixel, not the region's, so a dissolve pattern does not shift
  // with the rectangle or clip.
  const ScopedDissolveOrigin origin(dst.GetPixels());
  for (int y = region.top; y < region.bottom; ++y) {
    std::uint32_t* d = dst.Row(y);
    for (int x = region.left; x < region.right; ++x) {
      ApplyBlendOperator(op, alpha, d + x, rgb);
    }
  }
}

void FillQuadOp(const QuadDrawParams& params, std::uint32_t colour, const CBlendOperator& op) {
  const int alpha = static_cast<int>(PixelAlpha(colour));
  CRect clip;
  if (alpha == 0 || !loop_support::QuadClip(params, clip)) {
    return;
  }
  int firstRow = 0;
  // Rows 0 to -1 form an empty range, so nothing is walked unless the scan sets real rows.
  int lastRow = -1;
  ScanQuad(firstRow, lastRow, clip, *params.p0, *params.p1, *params.p2, *params.p3);
  const std::uint32_t rgb = colour & 0x00FFFFFFu;
  loop_support::ForEachQuadRow(*params.destination, clip, firstRow, lastRow, GetSpan,
                               [&](std::uint32_t* d, ScanSpan&) { ApplyBlendOperator(op, alpha, d, rgb); });
}

void FillQuadOpShaded(const QuadDrawParams& params, const std::uint32_t colours[4], int opacity,
                      const CBlendOperator& op) {
  CRect clip;
  if (!loop_support::QuadClip(params, clip)) {
    return;
  }
  int firstRow = 0;
  int lastRow = -1;
  ScanQuadColor(firstRow, lastRow, clip, *params.p0, *params.p1, *params.p2, *params.p3, colours[0], colours[1],
                colours[2], colours[3]);
  // Clamping comes before the unsigned conversion; a negative opacity would otherwise turn into a
  // huge scale.
  const auto scale = static_cast<std::uint64_t>(std::clamp(opacity, 0, 255));
  loop_support::ForEachQuadRow(
      *params.destination, clip, firstRow, lastRow, GetSpanColor, [&](std::uint32_t* d, ScanSpan& span) {
        // channel[] holds alpha, red, green, blue in 8.16.
        const std::uint32_t rgb = MakePixel((span.channel[3] >> 16) & 0xFF, (span.channel[2] >> 16) & 0xFF,
                                            (span.channel[1] >> 16) & 0xFF, 0);
        // The shift drops the 16 fraction bits and divides by 256: an interpolated alpha of 200 at
        // opacity 128 gives 100. Alpha 255 at opacity 255 gives 254, so the operator's partial
        // form runs even there.
        const auto alpha = static_cast<int>((static_cast<std::uint32_t>(span.channel[0]) * scale) >> 24);
        ApplyBlendOperator(op, alpha, d, rgb);
        for (int c = 0; c < 4; ++c) {
          // ForEachQuadRow does not advance the span, so all four channels must step here, after
          // the pixel has used their current values.
          span.channel[c] = loop_support::Step(span.channel[c], span.channelStep[c]);
        }
      });
}

void FillMaskOp(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& mask, const CRect* maskRect,
                std::uint32_t colour, int softness, double progress, const CBlendOperator& op) {
  const int colourAlpha = static_cast<int>(PixelAlpha(colour));
  const std::uint32_t rgb = colour & 0x00FFFFFFu;
  const MaskRule rule(softness, progress);
  loop_support::ForEachBlitPixel(dst, clip, x, y, mask, maskRect, [&](std::uint32_t* d, int sx, int sy) {
    const std::int64_t t = rule.Coverage(PixelChannel(mask.Row(sy)[sx], 0));
    if (t <= 0) {
      return;
    }
    // Adding 1 to the coverage lets full coverage keep the colour's alpha exactly: (256 * 200) >>
    // 8 = 200. A faint product can still reach 0, as (2 * 100) >> 8 does, and is then skipped.
    const int coverage = static_cast<int>(std::min<std::int64_t>(t, 255));
    ApplyBlendOperator(op, ((coverage + 1) * colourAlpha) >> 8, d, rgb);
  });
}
