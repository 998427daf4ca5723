#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct TexturedQuadDrawParams;

// The Darken and Lighten kernels: per colour channel the smaller (Darken) or larger (Lighten) of source and
// destination, drawn 1:1 at (x, y), stretched with nearest-neighbour sampling, or mapped onto a quad. With a weight
// w (the opacity, the source alpha, or e = ((sa + 1) × o) >> 8; on quads e = (sa × (o + 1)) >> 8) the plain path
// moves a channel on the mode's side to d − floor((d − s + 1) × w / 256) and keeps the destination alpha; the SIMD
// paths blend (s × w + d × (256 − w)) >> 8 and limit it by d, and the opaque members take min (max) on all four
// bytes. Arguments and clipping as the Normal kernels (NormalKernels.h, QuadKernels.h).

void BlitDarken(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitDarkenOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                       const CRect* clip);
void BlitDarkenAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitDarkenAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                            const CRect* clip);
void StretchBlitNearestDarken(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                              const CRect* clip);
void StretchBlitNearestDarkenOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                     const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestDarkenAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                   const CRect* srcRect, const CRect* clip);
void StretchBlitNearestDarkenAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                          const CRect* srcRect, int opacity, const CRect* clip);
void QuadBlitDarken(const TexturedQuadDrawParams& params);
void QuadBlitDarkenOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitDarkenAlpha(const TexturedQuadDrawParams& params);
void QuadBlitDarkenAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
void BlitLighten(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitLightenOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                        const CRect* clip);
void BlitLightenAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                      const CRect* clip);
void BlitLightenAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                             int opacity, const CRect* clip);
void StretchBlitNearestLighten(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                               const CRect* clip);
void StretchBlitNearestLightenOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                      const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestLightenAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                    const CRect* srcRect, const CRect* clip);
void StretchBlitNearestLightenAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                           const CRect* srcRect, int opacity, const CRect* clip);
void QuadBlitLighten(const TexturedQuadDrawParams& params);
void QuadBlitLightenOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitLightenAlpha(const TexturedQuadDrawParams& params);
void QuadBlitLightenAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
