#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The Add span kernels: the (weighted) source added to the destination with saturation at 255, drawn 1:1 at
// (x, y) or stretched with nearest-neighbour sampling; arguments and clipping as the Normal kernels
// (NormalKernels.h). The plain paths write only the colour; the MMX and SSE paths may add into the alpha too.
// o: the opacity (0..255).

// min(d + s, 255); MMX and SSE: all four bytes.
void BlitAdd(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// min(d + ((s × o) >> 8), 255).
void BlitAddOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                    const CRect* clip);
// min(d + (s >> 1), 255); SSE: all four min(d + ((s + 1) >> 1), 255).
void BlitAddHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// Plain: sa 255 adds s, sa 0 adds nothing, else (s × sa) >> 8; MMX: all four add (s × sa) >> 8 always.
void BlitAddAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// Plain: e = ((sa + 1) × o) >> 8 (255 adds s whole); MMX: e = (sa × o) >> 8; adds (s × e) >> 8.
void BlitAddAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                         const CRect* clip);

void StretchBlitNearestAdd(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                           const CRect* clip);
void StretchBlitNearestAddOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                  const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestAddAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                const CRect* srcRect, const CRect* clip);
void StretchBlitNearestAddAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                       const CRect* srcRect, int opacity, const CRect* clip);
