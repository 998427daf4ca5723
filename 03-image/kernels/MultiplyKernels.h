#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The Multiply span kernels: each colour channel becomes (t × d) >> 8 with a factor t from the source, a partial
// weight pulling the source toward white first (pw(v, w) = 255 − (((255 − v) × w) >> 8)); arguments and clipping
// as the Normal kernels (NormalKernels.h). The plain paths keep the destination alpha; the MMX paths multiply it
// too. No member skips a transparent source: t = 255 still lowers every channel d >= 1 by one.

// t = s.
void BlitMultiply(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// t = pw(s, o).
void BlitMultiplyOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                         const CRect* clip);
// t = (s >> 1) + 128.
void BlitMultiplyHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                      const CRect* clip);
// t = pw(s, sa).
void BlitMultiplyAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                       const CRect* clip);
// t = 255 − (((((255 − s) × o) >> 8) × sa) >> 8).
void BlitMultiplyAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                              int opacity, const CRect* clip);

void StretchBlitNearestMultiply(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                const CRect* srcRect, const CRect* clip);
void StretchBlitNearestMultiplyOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                       const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestMultiplyAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                     const CRect* srcRect, const CRect* clip);
void StretchBlitNearestMultiplyAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                            const CRect* srcRect, int opacity, const CRect* clip);
