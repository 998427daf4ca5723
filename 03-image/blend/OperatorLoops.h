#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/QuadScan.h"

class CAlphaSource;
class CBlendOperator;
class CPixelBuffer;

// The generic drawing loops: every combination the span kernels do not cover (any mode and draw kind, tints,
// per-vertex colours) walks the destination pixels here, row by row from the top and left to right, and hands each
// source colour to an operator weighted by an alpha source: a = GetAlpha(dst, colour), then ApplyBlendOperator
// (255: Blend, 1..254: BlendWithAlpha, else nothing). A setup that finds nothing to draw draws nothing.

// Unscaled: the source rectangle (null: the whole source) with its top-left at (x, y).
void BlitOp(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
            const CAlphaSource& alpha, const CBlendOperator& op);

// The source rectangle (null: the whole source) stretched onto dstRect (null: the destination's bounds).
void StretchBlitNearestOp(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& src,
                          const CRect* srcRect, const CAlphaSource& alpha, const CBlendOperator& op);
void StretchBlitBilinearOp(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& src,
                           const CRect* srcRect, const CAlphaSource& alpha, const CBlendOperator& op);

// A source quad mapped onto a destination quad, nearest texel.
void QuadBlitOp(const TexturedQuadDrawParams& params, const CAlphaSource& alpha, const CBlendOperator& op);
// The nearest texel; after GetAlpha its colour channels are multiplied by the tint's (>> 8) and the alpha becomes
// ((a + 1) * tint alpha) >> 8.
void QuadBlitOpTinted(const TexturedQuadDrawParams& params, std::uint32_t tint, const CAlphaSource& alpha,
                      const CBlendOperator& op);
// The nearest texel shaded by the colours of the four corners (0xAARRGGBB, in the order of the corners),
// interpolated across the quad: after GetAlpha each colour channel is multiplied by the interpolated one (>> 8) and
// the alpha by the interpolated alpha.
void QuadBlitOpShaded(const TexturedQuadDrawParams& params, const std::uint32_t colours[4], const CAlphaSource& alpha,
                      const CBlendOperator& op);
// Filtered; the limits of the filter are srcRect (null: the whole source).
void QuadBlitBilinearOp(const TexturedQuadDrawParams& params, const CRect* srcRect, const CAlphaSource& alpha,
                        const CBlendOperator& op);
// Filtered, every channel of the sample (alpha included) multiplied by the tint's (>> 8) before GetAlpha.
void QuadBlitBilinearOpTinted(const TexturedQuadDrawParams& params, const CRect* srcRect, std::uint32_t tint,
                              const CAlphaSource& alpha, const CBlendOperator& op);

// One pixel: source (sx, sy) onto destination (x, y), when both lie inside their images.
void BlendImagePixel(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, int sx, int sy,
                     const CAlphaSource& alpha, const CBlendOperator& op);
