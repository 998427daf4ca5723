#include "03-image/core/BlitSetup.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"

namespace {

constexpr double kOne = 65536.0;

CRectF ToRectF(const CRect& r) {
  return CRectF{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
                static_cast<double>(r.bottom)};
}

// A 16.16 start rounded down, as the steps that follow it are added: the sample of a destination column is then the
// same whichever column a clip lets the span start at (rounding toward zero would move negative starts up).
std::int32_t FloorStart(double v) { return SaturateToInt32(std::floor(v)); }

// Holds the samples start + i * step (absolute 16.16, step >= 0) of `count` destination pixels inside the source
// pixels lo .. hi - 1: a start before lo moves to lo, and a step that would carry the last sample past hi - 1 is
// narrowed. Rounding and the truncated step can put the first sample of a rectangle that overhangs the picture a
// fraction of a pixel before it, and the last one at its far edge.
void HoldSamplesInside(std::int64_t& start, std::int32_t& step, int count, int lo, int hi) {
  const std::int64_t first = std::int64_t{lo} * 0x10000;
  const std::int64_t last = std::int64_t{hi} * 0x10000 - 1;
  start = std::clamp(start, first, last);
  if (count > 1 && start + std::int64_t{count - 1} * step > last) {
    step = static_cast<std::int32_t>((last - start) / (count - 1));
  }
}

// What both stretch setups share: the destination rectangle R, the source rectangle S, their sizes, the clipped
// destination area A (unrounded) and its rounded form, and the first pixel of the area before the clip.
struct StretchGeometry {
  CRectF r;
  CRectF s;
  double dw = 0.0;
  double dh = 0.0;
  std::int64_t sw = 0;
  std::int64_t sh = 0;
  CRectF a;
  std::int32_t firstX = 0;
  std::int32_t firstY = 0;
};

// The 16.16 source coordinate of destination column (or row) `at`: worked out in doubles for the area's first one
// and stepped on from there, so that a pixel samples the same wherever a clip lets the drawing start (the product
// rounded at each start could land a unit apart, and a filtered sample then differs).
std::int64_t SteppedStart(std::int32_t first, std::int32_t at, double rectStart, std::int32_t step, double origin) {
  return std::int64_t{FloorStart((first - rectStart + 0.5) * step + origin)} + (std::int64_t{at} - first) * step;
}

// Steps 1 to 7 of both setups; `c` is the source rectangle clipped to the source's bounds.
bool ComputeArea(const CPixelBuffer& dst, const CRect* clip, const CRectF& c, StretchGeometry& g, CRect& outDst) {
  CRectF d = ToRectF(dst.GetBounds());
  if (clip != nullptr && !d.IntersectInPlace(ToRectF(*clip))) {
    return false;
  }
  if (!d.IntersectInPlace(g.r)) {
    return false;
  }
  if (c.left == g.s.left && c.top == g.s.top && c.right == g.s.right && c.bottom == g.s.bottom) {
    g.a = g.r;
  } else {
    g.a.left = g.r.left + (c.left - g.s.left) * g.dw / static_cast<double>(g.sw);
    g.a.right = g.r.left + (c.right - g.s.left) * g.dw / static_cast<double>(g.sw);
    g.a.top = g.r.top + (c.top - g.s.top) * g.dh / static_cast<double>(g.sh);
    g.a.bottom = g.r.top + (c.bottom - g.s.top) * g.dh / static_cast<double>(g.sh);
  }
  g.firstX = RoundToPixel(g.a.left);
  g.firstY = RoundToPixel(g.a.top);
  if (!g.a.IntersectInPlace(d) || g.a.IsEmpty()) {
    return false;
  }
  outDst = CRect{RoundToPixel(g.a.left), RoundToPixel(g.a.top), RoundToPixel(g.a.right), RoundToPixel(g.a.bottom)};
  return !outDst.IsEmpty();
}

// Step 1 and 2: R, S and their sizes; false when either is empty.
bool StartGeometry(const CRectF* dstRectF, const CRect* srcRect, const CPixelBuffer& dst, const CPixelBuffer& src,
                   StretchGeometry& g, CRect& s) {
  g.r = dstRectF != nullptr ? *dstRectF : ToRectF(dst.GetBounds());
  s = srcRect != nullptr ? *srcRect : src.GetBounds();
  g.s = ToRectF(s);
  g.dw = g.r.right - g.r.left;
  g.dh = g.r.bottom - g.r.top;
  g.sw = std::int64_t{s.right} - s.left;
  g.sh = std::int64_t{s.bottom} - s.top;
  return g.dw > 0.0 && g.dh > 0.0 && g.sw > 0 && g.sh > 0;
}

}  // namespace

bool ClipBlitRects(const CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& src,
                   const CRect* srcRect, CRect& outDstRect, CRect& outSrcRect) {
  CRect d = dst.GetBounds();
  if (clip != nullptr && !CRect::Intersect(d, *clip, d)) {
    return false;
  }
  CRect s = src.GetBounds();
  std::int64_t dx = x;
  std::int64_t dy = y;
  if (srcRect != nullptr) {
    if (!CRect::Intersect(s, *srcRect, s)) {
      return false;
    }
    dx -= srcRect->left;
    dy -= srcRect->top;
  }
  // Shifted in 64 bits: the part that leaves the 32-bit range lies outside every destination anyway.
  const CRect shifted{ClampToInt32(s.left + dx), ClampToInt32(s.top + dy), ClampToInt32(s.right + dx),
                      ClampToInt32(s.bottom + dy)};
  if (!CRect::Intersect(d, shifted, outDstRect)) {
    return false;
  }
  outSrcRect =
      CRect{static_cast<std::int32_t>(outDstRect.left - dx), static_cast<std::int32_t>(outDstRect.top - dy),
            static_cast<std::int32_t>(outDstRect.right - dx), static_cast<std::int32_t>(outDstRect.bottom - dy)};
  return true;
}

BlitPointers GetBlitPointers(const CRect& dstRect, const CRect& srcRect, CPixelBuffer& dst, const CPixelBuffer& src) {
  const int w = dstRect.right - dstRect.left;
  BlitPointers p;
  p.srcSkip = src.GetWidth() - w;
  p.dstSkip = dst.GetWidth() - w;
  p.srcPixel = src.Row(srcRect.top) + srcRect.left;
  p.dstPixel = dst.Row(dstRect.top) + dstRect.left;
  return p;
}

bool SetupStretchNearest(const CRectF* dstRectF, const CRect* srcRect, const CPixelBuffer& dst, const CPixelBuffer& src,
                         const CRect* clip, StretchSetup& out) {
  StretchGeometry g;
  CRect s;
  if (!StartGeometry(dstRectF, srcRect, dst, src, g, s)) {
    return false;
  }
  CRect c;
  if (!CRect::Intersect(s, src.GetBounds(), c)) {
    return false;
  }
  if (!ComputeArea(dst, clip, ToRectF(c), g, out.dstRect)) {
    return false;
  }
  const double sw = static_cast<double>(g.sw);
  const double sh = static_cast<double>(g.sh);
  out.srcRect.left = SaturateToInt32(s.left + (g.a.left - g.r.left) * sw / g.dw);
  out.srcRect.right = SaturateToInt32(s.left + (g.a.right - g.r.left) * sw / g.dw);
  out.srcRect.top = SaturateToInt32(s.top + (g.a.top - g.r.top) * sh / g.dh);
  out.srcRect.bottom = SaturateToInt32(s.top + (g.a.bottom - g.r.top) * sh / g.dh);
  // One unit less keeps the last sample of a row inside the source.
  out.stepX = g.dw >= 1.0 ? SaturateToInt32((sw * kOne - 1) / g.dw) : 0;
  out.stepY = g.dh >= 1.0 ? SaturateToInt32((sh * kOne - 1) / g.dh) : 0;
  // Every sampled column and row stays inside the part of the source rectangle that lies on the picture, so that
  // no consumer of the setup needs a clamp of its own.
  std::int64_t column = g.dw >= 1.0 ? SteppedStart(g.firstX, out.dstRect.left, g.r.left, out.stepX, s.left * kOne)
                                    : std::int64_t{out.srcRect.left} * 0x10000;
  HoldSamplesInside(column, out.stepX, out.dstRect.right - out.dstRect.left, c.left, c.right);
  std::int64_t row = g.dh >= 1.0 ? SteppedStart(g.firstY, out.dstRect.top, g.r.top, out.stepY, s.top * kOne)
                                 : std::int64_t{out.srcRect.top} * 0x10000;
  HoldSamplesInside(row, out.stepY, out.dstRect.bottom - out.dstRect.top, c.top, c.bottom);
  out.startY = static_cast<std::int32_t>(row);
  // The integer part of the start column moves into the rectangle.
  out.srcRect.left = static_cast<std::int32_t>(column >> 16);
  out.startX = static_cast<std::int32_t>(column & 0xFFFF);
  return true;
}

bool SetupStretchBilinear(const CRectF* dstRectF, const CRect* srcRect, const CPixelBuffer& dst,
                          const CPixelBuffer& src, const CRect* clip, StretchSetup& out) {
  StretchGeometry g;
  CRect s;
  if (!StartGeometry(dstRectF, srcRect, dst, src, g, s)) {
    return false;
  }
  CRectF c = g.s;
  if (!c.IntersectInPlace(ToRectF(src.GetBounds()))) {
    return false;
  }
  if (!ComputeArea(dst, clip, c, g, out.dstRect)) {
    return false;
  }
  const double sw = static_cast<double>(g.sw);
  const double sh = static_cast<double>(g.sh);
  out.srcRect.left = SaturateToInt32(g.s.left - 0.5 + (g.a.left - g.r.left + 0.5) * sw / g.dw);
  out.srcRect.right = SaturateToInt32(g.s.left - 0.5 + (g.a.right - g.r.left + 0.5) * sw / g.dw);
  out.srcRect.top = SaturateToInt32(g.s.top - 0.5 + (g.a.top - g.r.top + 0.5) * sh / g.dh);
  out.srcRect.bottom = SaturateToInt32(g.s.top - 0.5 + (g.a.bottom - g.r.top + 0.5) * sh / g.dh);
  out.stepX = g.dw >= 1.0 ? SaturateToInt32(sw * kOne / g.dw) : 0;
  out.stepY = g.dh >= 1.0 ? SaturateToInt32(sh * kOne / g.dh) : 0;
  out.startX =
      g.dw >= 1.0 ? ClampToInt32(SteppedStart(g.firstX, out.dstRect.left, g.r.left, out.stepX, (g.s.left - 0.5) * kOne))
                  : SaturateToInt32(out.srcRect.left * kOne);
  out.startY = g.dh >= 1.0
                   ? ClampToInt32(SteppedStart(g.firstY, out.dstRect.top, g.r.top, out.stepY, (g.s.top - 0.5) * kOne))
                   : SaturateToInt32(out.srcRect.top * kOne);
  return true;
}
