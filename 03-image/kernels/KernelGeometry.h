#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/BlitSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/kernels/KernelDispatch.h"

// Geometry shared by the scalar models and the SIMD drivers of the span kernels.
namespace kernels {

// The source area bilinear samples stay in: srcRect's own columns and rows when it is given and ends left of the
// source's right edge, else the whole source; kept inside the source in any case.
struct BilinearClamp {
  int minX = 0;
  int minY = 0;
  int maxX = 0;
  int maxY = 0;
};
BilinearClamp GetBilinearClamp(const CPixelBuffer& src, const CRect* srcRect);

// The two neighbours of a bilinear coordinate along one axis: the coordinate and the next inside [min, max),
// else the nearer end twice (so that the weight no longer matters).
inline void BilinearNeighbours(std::int64_t v, int min, int max, int& first, int& second) {
  if (v < min) {
    first = second = min;
  } else if (v >= max) {
    first = second = max;
  } else {
    first = static_cast<int>(v);
    second = first + 1;
  }
}

// A source column or row index held inside [0, size): the stretch setup keeps samples inside the source, and this
// guard makes sure that no rounding can ever read past it.
inline int HoldInside(std::int64_t v, int size) { return v < 0 ? 0 : v >= size ? size - 1 : static_cast<int>(v); }

// Translation: runFn(destination pixel, source pixel, count) for each row of the clipped blit.
template <class RunFn>
void ForEachBlitRow(const SpanKernelArgs& args, RunFn runFn) {
  CRect dstRect;
  CRect srcRect;
  if (!ClipBlitRects(*args.dst, args.clip, args.x, args.y, *args.src, args.srcRect, dstRect, srcRect)) {
    return;
  }
  const BlitPointers p = GetBlitPointers(dstRect, srcRect, *args.dst, *args.src);
  const int width = dstRect.right - dstRect.left;
  std::uint32_t* d = p.dstPixel;
  const std::uint32_t* s = p.srcPixel;
  for (int row = dstRect.top; row < dstRect.bottom; ++row) {
    runFn(d, s, width);
    d += width + p.dstSkip;
    s += width + p.srcSkip;
  }
}

// Fills: runFn(first pixel, count) for each run of the area, the rectangle clipped to the clip and the
// destination, or the quad's row spans inside both.
template <class RunFn>
void ForEachFillRun(const FillKernelInfo& kernel, const FillKernelArgs& args, RunFn runFn) {
  if (kernel.area == FillArea::kRect) {
    if (args.dst == nullptr || args.rect == nullptr || args.dst->GetPixels() == nullptr) {
      return;
    }
    CRect area = *args.rect;
    if (args.clip != nullptr && !CRect::Intersect(area, *args.clip, area)) {
      return;
    }
    if (!CRect::Intersect(area, args.dst->GetBounds(), area)) {
      return;
    }
    for (int row = area.top; row < area.bottom; ++row) {
      runFn(args.dst->Row(row) + area.left, area.right - area.left);
    }
    return;
  }
  const QuadDrawParams* q = args.quad;
  if (q == nullptr || q->destination == nullptr || q->destination->GetPixels() == nullptr || q->p0 == nullptr ||
      q->p1 == nullptr || q->p2 == nullptr || q->p3 == nullptr) {
    return;
  }
  CRect area = q->destination->GetBounds();
  if (q->clip != nullptr && !CRect::Intersect(area, *q->clip, area)) {
    return;
  }
  int firstRow = 0;
  int lastRow = -1;
  ScanQuad(firstRow, lastRow, area, *q->p0, *q->p1, *q->p2, *q->p3);
  for (int row = firstRow; row <= lastRow; ++row) {
    ScanSpan span;
    if (GetSpan(row, area, span)) {
      runFn(q->destination->Row(row) + span.x0, span.count);
    }
  }
}

}  // namespace kernels
