#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The geometry every span kernel starts with: clip the destination to its buffer and the clip rectangle, clip the
// source to its buffer and source rectangle, and turn the result into first pixels, row skips or 16.16 steps, so
// that the kernels only loop.

// Unscaled: the source rectangle (null: the whole source) lands with its top-left at (x, y). On true both
// rectangles have the same size, at least 1 x 1. clip may be null (the destination's bounds alone).
bool ClipBlitRects(const CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& src,
                   const CRect* srcRect, CRect& outDstRect, CRect& outSrcRect);

// First pixels and row skips (in pixels) of the two rectangles of ClipBlitRects. Kernels walk the rectangle's rows,
// adding the skips after each row.
struct BlitPointers {
  const std::uint32_t* srcPixel = nullptr;
  std::uint32_t* dstPixel = nullptr;
  int srcSkip = 0;
  int dstSkip = 0;
};
BlitPointers GetBlitPointers(const CRect& dstRect, const CRect& srcRect, CPixelBuffer& dst, const CPixelBuffer& src);

// A scaled blit: the destination pixels to write, the matching source rectangle, and 16.16 steps and starts.
struct StretchSetup {
  CRect dstRect;
  CRect srcRect;
  std::int32_t stepX = 0;
  std::int32_t stepY = 0;
  std::int32_t startX = 0;
  std::int32_t startY = 0;
};

// The whole srcRect (null: the source's bounds) stretched onto dstRectF (null: the destination's bounds), written
// only inside clip (null: the destination's bounds). False when nothing is drawn.
//
// Nearest: destination column dstRect.left + i samples source column srcRect.left + ((startX + i * stepX) >> 16),
// row dstRect.top + j samples source row (startY + j * stepY) >> 16.
bool SetupStretchNearest(const CRectF* dstRectF, const CRect* srcRect, const CPixelBuffer& dst, const CPixelBuffer& src,
                         const CRect* clip, StretchSetup& out);
// Bilinear: startX and startY are the absolute source coordinates of the first destination pixel's centre, less
// half a source pixel, so that the integer part names the left (upper) sample and the fraction the weight of the
// right (lower) one; they can be up to half a pixel negative.
bool SetupStretchBilinear(const CRectF* dstRectF, const CRect* srcRect, const CPixelBuffer& dst,
                          const CPixelBuffer& src, const CRect* clip, StretchSetup& out);
