#pragma once

#include <cstdint>

#include "03-image/region/CRegion.h"

class CPixelBuffer;

// The window system's simple drawing into pictures used as masks: whole 32-bit values written without blending,
// clipped to the picture.

// Every pixel of the region gets the value.
void FillRegion(CPixelBuffer& dst, const CRegion& region, std::uint32_t value);
// A pen stroke from (x0, y0) to (x1, y1): width 1 or less is the one-pixel line; a wider pen covers the pixels
// whose centres lie within width / 2 of the segment (round ends).
void DrawPenLine(CPixelBuffer& dst, std::uint32_t value, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1, std::int32_t width);
