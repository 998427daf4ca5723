#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct TexturedQuadDrawParams;

// The Sub kernels, drawn 1:1, stretched or mapped onto a quad: each channel becomes d − t, or 0 when t >= d,
// with t the weighted source (s, (s × o) >> 8, s >> 1, (s × sa) >> 8; alpha-opacity e = ((sa + 1) × o) >> 8, on quads
// (sa × (o + 1)) >> 8, and t = (s × e) >> 8). The plain path leaves the destination alpha; the opacity-255 SIMD paths
// and the MMX alpha path subtract from it too; the SSE half path halves upward. The MMX path of QuadBlitSub
// addresses texels like the plain path, so it serves sources of any width.

void BlitSub(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitSubOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                    const CRect* clip);
void BlitSubHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitSubAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitSubAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                         const CRect* clip);
void StretchBlitNearestSub(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                           const CRect* clip);
void StretchBlitNearestSubOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                  const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestSubAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                const CRect* srcRect, const CRect* clip);
void StretchBlitNearestSubAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                       const CRect* srcRect, int opacity, const CRect* clip);
void QuadBlitSub(const TexturedQuadDrawParams& params);
void QuadBlitSubOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitSubAlpha(const TexturedQuadDrawParams& params);
void QuadBlitSubAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
