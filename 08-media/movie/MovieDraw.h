#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// Draws a whole frame picture into the target over (x, y, width, height), a width or height of -1 meaning the
// picture's own: a plain copy at the natural size, else scaled (filtered when smooth). Only (0, 0, width, height)
// of the target is written, narrowed by the clip when one is given; both are in the target's coordinates and are
// not moved by x and y.
void DrawMovieFrame(const CPixelBuffer& frame, CPixelBuffer& target, int x, int y, int width, int height,
                    const CRect* clip, bool smooth);
