#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct TexturedQuadDrawParams;

// The HardLight kernels (plain path only): per colour channel, v < 128: (d × v) >> 7, else
// 255 − (((255 − d) × (255 − v)) >> 7), the destination alpha never written. A partial weight w pulls the source
// toward grey first: v = 128 − floor((128 − s) × w / 256); w is the opacity, the source alpha (255: whole source,
// 0: pixel left), or e = ((sa + 1) × o) >> 8 (quads: (sa × (o + 1)) >> 8).

void BlitHardLight(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitHardLightOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                          const CRect* clip);
void BlitHardLightAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                        const CRect* clip);
void BlitHardLightAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                               int opacity, const CRect* clip);
void StretchBlitNearestHardLight(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                 const CRect* srcRect, const CRect* clip);
void StretchBlitNearestHardLightOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                        const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestHardLightAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                      const CRect* srcRect, const CRect* clip);
void StretchBlitNearestHardLightAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                             const CRect* srcRect, int opacity, const CRect* clip);
void QuadBlitHardLight(const TexturedQuadDrawParams& params);
void QuadBlitHardLightOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitHardLightAlpha(const TexturedQuadDrawParams& params);
void QuadBlitHardLightAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
