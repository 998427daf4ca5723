#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The plainest writes into a pixel buffer: whole 32-bit colours (0xAARRGGBB, alpha byte included), no blending.

// Every pixel of dst becomes colour; a buffer without pixels is left alone.
void FillBuffer(CPixelBuffer& dst, std::uint32_t colour);

// One pixel, when (x, y) lies inside the buffer.
void PutPixel(CPixelBuffer& dst, int x, int y, std::uint32_t colour);

// Whether the segment between the integer points A and B crosses the rectangle (its columns left..right - 1 and
// rows top..bottom - 1). The quick rejection test of the line drawers; false for an empty rectangle.
bool IsSegmentInRect(int xa, int ya, int xb, int yb, const CRect& rect);

// A one-pixel-wide line between two points in destination pixels (pixel (x, y) covers [x - 0.5, x + 0.5)), inside
// the clip (null: the whole buffer).
void DrawLine(CPixelBuffer& dst, std::uint32_t colour, const CRect* clip, double x0, double y0, double x1, double y1);
