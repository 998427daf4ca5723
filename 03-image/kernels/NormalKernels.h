#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The Normal span kernels: a source block drawn 1:1 at (x, y) (Blit...) or stretched with nearest-neighbour
// sampling onto dstRectF (StretchBlitNearest...). Null rectangles mean the whole source or destination; clip (in
// destination pixels) may be null. Only destination pixels inside the clipped area are written; source and
// destination must not overlap. Each kernel picks its plain, MMX or SSE path per call from IsUseMMX, IsUseSSE and
// the processor; the paths may differ in the destination alpha and by one in a channel, as each rule says.
// s, d: source and destination channel; sa, da: their alphas; o: the opacity (0..255).

// The pixel becomes the source pixel. BlitCopy with null rectangles at (0, 0) copies a whole image.
void BlitCopy(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// Colour (s × o + d × (256 − o)) >> 8; plain: alpha 0, MMX: alpha kept.
void BlitOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                 const CRect* clip);
// Plain: colour (s + d) >> 1, alpha 0; MMX: (s >> 1) + (d >> 1), alpha 0; SSE: all four (s + d + 1) >> 1.
void BlitHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// sa 0: unchanged; sa 255: copied; else colour (s × sa + d × (256 − sa)) >> 8 with alpha 0 (plain) or the same
// rule on the alpha too (MMX).
void BlitAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip);
// Plain: e = ((sa + 1) × o) >> 8, e 0 unchanged, else colour lerp by e and alpha 0; MMX: e = (sa × o) >> 8,
// colour lerp by e, alpha kept.
void BlitAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                      const CRect* clip);

// The stretched members sample source column srcRect.left + ((fx0 + i × stepX) >> 16) of SetupStretchNearest and
// apply the rule of the translation member of the same name.
void StretchBlitNearest(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                        const CRect* clip);
void StretchBlitNearestOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                               int opacity, const CRect* clip);
void StretchBlitNearestAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                             const CRect* clip);
void StretchBlitNearestAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                    const CRect* srcRect, int opacity, const CRect* clip);
