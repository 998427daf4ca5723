#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct TexturedQuadDrawParams;

// The Overlay kernels, drawn 1:1, stretched or mapped onto a quad. The destination picks the branch: low
// (plain d <= 128, MMX d < 128): (s' × d) >> 7; high: 255 − (((128 − q) × (255 − d)) >> 7), where s' and q pull the
// source toward grey by the member's weight (none, half, o, sa, or o then sa; truncated toward zero on the plain
// path, floored on the MMX path). The plain path writes alpha 0; the MMX path runs the alpha lane too, with an
// opacity weight of 0 there.

void BlitOverlay(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitOverlayOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                        const CRect* clip);
void BlitOverlayHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
void BlitOverlayAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                      const CRect* clip);
void BlitOverlayAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                             int opacity, const CRect* clip);
void StretchBlitNearestOverlay(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                               const CRect* clip);
void StretchBlitNearestOverlayOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                      const CRect* srcRect, int opacity, const CRect* clip);
void StretchBlitNearestOverlayAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                    const CRect* srcRect, const CRect* clip);
void StretchBlitNearestOverlayAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                           const CRect* srcRect, int opacity, const CRect* clip);
void QuadBlitOverlay(const TexturedQuadDrawParams& params);
void QuadBlitOverlayOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitOverlayAlpha(const TexturedQuadDrawParams& params);
void QuadBlitOverlayAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
