#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct TexturedQuadDrawParams;

// The Screen kernels, drawn 1:1, stretched or mapped onto a quad: per channel
// 255 − (((k − t) × (255 − d)) >> 8) with t the weighted source (s, s >> 1, (s × o) >> 8, (s × sa) >> 8, or by o then
// sa); k is 256 for the weighted members of the plain path and 255 otherwise. The plain path writes alpha 0; the
// MMX path runs the alpha lane too, with an opacity weight of 0 there.

void BlitScreen(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitScreenOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                       const CRect* clip);
void BlitScreenHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitScreenAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitScreenAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                            const CRect* clip);
void StretchBlitNearestScreen(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                              const CRect* clip);
void StretchBlitNearestScreenOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                     const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestScreenAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                   const CRect* srcRect, const CRect* clip);
void StretchBlitNearestScreenAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                          const CRect* srcRect, int opacity, const CRect* clip);
void QuadBlitScreen(const TexturedQuadDrawParams& params);
void QuadBlitScreenOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitScreenAlpha(const TexturedQuadDrawParams& params);
void QuadBlitScreenAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
