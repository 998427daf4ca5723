#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/QuadScan.h"

class CBlendOperator;
class CPixelBuffer;

// Generic loops that blend one colour (0xAARRGGBB): its alpha is the per-pixel alpha (0 draws nothing) and the
// operator receives its RGB with alpha byte 0.

// The rectangle within the clip (null: none) and the destination.
void FillRectOp(CPixelBuffer& dst, const CRect* clip, const CRect& rect, std::uint32_t colour,
                const CBlendOperator& op);
// A quadrilateral.
void FillQuadOp(const QuadDrawParams& params, std::uint32_t colour, const CBlendOperator& op);
// A quadrilateral shaded by the colours of its corners (in the order of the corners); the interpolated alpha is
// scaled by opacity (0..255).
void FillQuadOpShaded(const QuadDrawParams& params, const std::uint32_t colours[4], int opacity,
                      const CBlendOperator& op);
// The colour through a rule mask placed unscaled with the top-left of maskRect (null: the whole mask) at (x, y):
// the mask rule with softness and progress gives each pixel's coverage t (not drawn when t <= 0), and the alpha is
// ((min(t, 255) + 1) * colour alpha) >> 8.
void FillMaskOp(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& mask, const CRect* maskRect,
                std::uint32_t colour, int softness, double progress, const CBlendOperator& op);
