#pragma once

// Walkers shared by the generic loops: each visits the destination pixels of one geometry and hands every pixel to
// a callable together with the matching source position. Fixed-point accumulators step with 32-bit wrap-around, so
// a caller's extreme coordinates cannot overflow.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/blend/BlendTables.h"
#include "03-image/core/BlitSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"

namespace loop_support {

inline bool HasPixels(const CPixelBuffer& image) { return image.GetPixels() != nullptr; }

inline std::int32_t Step(std::int32_t value, std::int32_t step) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
}

// A 16.16 coordinate of the first source moved into a displaced source: coordinate - offset * 65536.
inline std::int32_t Displace(std::int32_t coordinate, int offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(coordinate) - (static_cast<std::uint32_t>(offset) << 16));
}

// The rectangle moved by (dx, dy), its sides saturated at the ends of the int32 range.
inline CRect Shifted(const CRect& r, int dx, int dy) {
  const auto add = [](std::int32_t v, int d) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + d, INT32_MIN, INT32_MAX));
  };
  return CRect{add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
}

// The texel at 16.16 (u, v), or false when it lies outside the image.
inline bool NearestTexel(const CPixelBuffer& src, std::int32_t u, std::int32_t v, std::uint32_t& texel) {
  const int x = u >> 16;
  const int y = v >> 16;
  if (!src.GetBounds().ContainsPoint(x, y)) {
    return false;
  }
  texel = src.Row(y)[x];
  return true;
}

// pixel(dst pixel, source x, source y) over the unscaled placement of ClipBlitRects.
template <typename Pixel>
void ForEachBlitPixel(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                      Pixel&& pixel) {
  CRect dstRect;
  CRect sourceRect;
  if (!HasPixels(dst) || !HasPixels(src) || !ClipBlitRects(dst, clip, x, y, src, srcRect, dstRect, sourceRect)) {
    return;
  }
  const ScopedDissolveOrigin origin(dst.GetPixels());
  for (int row = dstRect.top; row < dstRect.bottom; ++row) {
    std::uint32_t* d = dst.Row(row) + dstRect.left;
    const int sy = sourceRect.top + (row - dstRect.top);
    for (int sx = sourceRect.left; sx < sourceRect.right; ++sx, ++d) {
      pixel(d, sx, sy);
    }
  }
}

// pixel(dst pixel, source column, source row) over a nearest stretch: within a row a 16-bit fraction accumulator
// advances the source column, and the 16.16 row coordinate advances by stepY after each row.
template <typename Pixel>
void ForEachStretchNearestPixel(const StretchSetup& setup, CPixelBuffer& dst, Pixel&& pixel) {
  const ScopedDissolveOrigin origin(dst.GetPixels());
  std::int32_t rowCoordinate = setup.startY;
  for (int row = setup.dstRect.top; row < setup.dstRect.bottom; ++row) {
    std::uint32_t* d = dst.Row(row) + setup.dstRect.left;
    const int sy = rowCoordinate >> 16;
    int sx = setup.srcRect.left;
    std::uint32_t fraction = static_cast<std::uint32_t>(setup.startX);
    for (int col = setup.dstRect.left; col < setup.dstRect.right; ++col, ++d) {
      pixel(d, sx, sy);
      const std::uint32_t acc = fraction + static_cast<std::uint32_t>(setup.stepX);
      sx += static_cast<int>(acc >> 16);
      fraction = acc & 0xFFFFu;
    }
    rowCoordinate = Step(rowCoordinate, setup.stepY);
  }
}

// row(v) once per row, then pixel(dst pixel, u) with absolute 16.16 source coordinates, over a bilinear stretch.
template <typename Row, typename Pixel>
void ForEachStretchBilinearPixel(const StretchSetup& setup, CPixelBuffer& dst, Row&& row, Pixel&& pixel) {
  const ScopedDissolveOrigin origin(dst.GetPixels());
  std::int32_t v = setup.startY;
  for (int y = setup.dstRect.top; y < setup.dstRect.bottom; ++y) {
    row(v);
    std::uint32_t* d = dst.Row(y) + setup.dstRect.left;
    std::int32_t u = setup.startX;
    for (int x = setup.dstRect.left; x < setup.dstRect.right; ++x, ++d) {
      pixel(d, u);
      u = Step(u, setup.stepX);
    }
    v = Step(v, setup.stepY);
  }
}

// The clip of a quad draw within the destination; false when empty or when a corner is missing.
inline bool QuadClip(const QuadDrawParams& params, CRect& clip) {
  if (params.destination == nullptr || !HasPixels(*params.destination) || params.p0 == nullptr ||
      params.p1 == nullptr || params.p2 == nullptr || params.p3 == nullptr) {
    return false;
  }
  clip = params.destination->GetBounds();
  if (params.clip != nullptr) {
    return CRect::Intersect(clip, *params.clip, clip);
  }
  return !clip.IsEmpty();
}

// QuadClip, and the source and its four texture corners are there.
inline bool TexturedQuadClip(const TexturedQuadDrawParams& params, CRect& clip) {
  return QuadClip(params, clip) && params.source != nullptr && HasPixels(*params.source) && params.q0 != nullptr &&
         params.q1 != nullptr && params.q2 != nullptr && params.q3 != nullptr;
}

// Walks the rows of a quad prepared by one ScanQuad member: for each row with pixels, span = the row's run (read by
// getSpan), then pixel(dst pixel, span) for each of its pixels; the callable steps the span's values itself.
template <typename GetSpanFn, typename Pixel>
void ForEachQuadRow(CPixelBuffer& dst, const CRect& clip, int firstRow, int lastRow, GetSpanFn getSpan, Pixel&& pixel) {
  const ScopedDissolveOrigin origin(dst.GetPixels());
  for (int row = firstRow; row <= lastRow; ++row) {
    ScanSpan span;
    if (!getSpan(row, clip, span)) {
      continue;
    }
    std::uint32_t* d = dst.Row(row) + span.x0;
    for (int i = 0; i < span.count; ++i, ++d) {
      pixel(d, span);
    }
  }
}

// Whether the texture coordinates name pixel centres (nearest texel) or are moved half a pixel back at the start of
// each span so that their integer part names the upper-left of four filter neighbours.
enum class TexelOrigin { kNearest, kFilter };

// pixel(dst pixel, u, v) over a textured quad (texture coordinates stepped per pixel).
template <typename Pixel>
void ForEachTexturedQuadPixel(const TexturedQuadDrawParams& params, TexelOrigin origin, Pixel&& pixel) {
  CRect clip;
  if (!TexturedQuadClip(params, clip)) {
    return;
  }
  int firstRow = 0;
  int lastRow = -1;
  ScanQuadUV(firstRow, lastRow, clip, *params.p0, *params.p1, *params.p2, *params.p3, *params.q0, *params.q1,
             *params.q2, *params.q3);
  const std::int32_t bias = origin == TexelOrigin::kFilter ? -0x7FFF : 0;
  const auto getSpan = [bias](int row, const CRect& rowClip, ScanSpan& span) {
    if (!GetSpanUV(row, rowClip, span)) {
      return false;
    }
    span.u = Step(span.u, bias);
    span.v = Step(span.v, bias);
    return true;
  };
  ForEachQuadRow(*params.destination, clip, firstRow, lastRow, getSpan, [&](std::uint32_t* d, ScanSpan& span) {
    pixel(d, span.u, span.v);
    span.u = Step(span.u, span.du);
    span.v = Step(span.v, span.dv);
  });
}

}  // namespace loop_support
