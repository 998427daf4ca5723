#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The Layer span kernels: the source composited over a destination layer whose alpha accumulates (unpremultiplied
// source-over, renormalised through the reciprocal table); arguments and clipping as the Normal kernels
// (NormalKernels.h). With weight a: da 0 takes the source colour and alpha a; da 255 blends the colour and keeps
// 255; otherwise t = (da × (256 − a)) >> 8, alpha a + t, colour (s × a + d × t) / (a + t).

// The source with its alpha forced to 255.
void BlitLayer(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// a = o; the MMX path truncates twice in the general case.
void BlitLayerOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                      const CRect* clip);
// a = sa; sa 255 copies, sa 0 leaves the pixel.
void BlitLayerAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// a = ((sa + 1) × o) >> 8; a 0 leaves the pixel.
void BlitLayerAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                           const CRect* clip);

void StretchBlitNearestLayer(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                             const CRect* clip);
void StretchBlitNearestLayerOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                    const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestLayerAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                  const CRect* srcRect, const CRect* clip);
void StretchBlitNearestLayerAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                         const CRect* srcRect, int opacity, const CRect* clip);
