#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The bilinear stretch kernels: the source block srcRect (null: the whole source) scaled onto dstRectF (null: the
// whole destination) with bilinear filtering, clamped at the edges of the source area (srcRect's own area when it
// ends left of the source's right edge, else the whole source). Written only inside clip (may be null). Plain and
// MMX paths: the plain path filters with one truncation and writes only the colour of every member but
// StretchBlitBilinear; the MMX path truncates after each axis and applies each rule to the alpha too. P: the
// sample, Pa its alpha, o the opacity (0..255), e = (Pa × o) >> 8.

// The pixel becomes P. The program's general smooth scaler.
void StretchBlitBilinear(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                         const CRect* clip);
// (P × o + d × (256 − o)) >> 8.
void StretchBlitBilinearOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                const CRect* srcRect, int opacity, const CRect* clip);
// (P × Pa + d × (256 − Pa)) >> 8.
void StretchBlitBilinearAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                              const CRect* clip);
// (P × e + d × (256 − e)) >> 8.
void StretchBlitBilinearAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                     const CRect* srcRect, int opacity, const CRect* clip);
// min(d + P, 255).
void StretchBlitBilinearAdd(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                            const CRect* clip);
// min(d + ((P × o) >> 8), 255).
void StretchBlitBilinearAddOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                   const CRect* srcRect, int opacity, const CRect* clip);
// min(d + ((P × Pa) >> 8), 255).
void StretchBlitBilinearAddAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                 const CRect* srcRect, const CRect* clip);
// min(d + ((P × e) >> 8), 255).
void StretchBlitBilinearAddAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                        const CRect* srcRect, int opacity, const CRect* clip);
