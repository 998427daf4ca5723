#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

// The cross-fades split their area into rectangles so that each pixel is drawn once.

// The pieces of a not covered by b (at most four) into out; their count. a itself when they do not meet, nothing
// for an empty a.
int SubtractRectPieces(const CRect& a, const CRect& b, CRect out[4]);
// A rectangle moved by (dx, dy), held inside the int range.
CRect MoveRect(const CRect& rect, std::int64_t dx, std::int64_t dy);
