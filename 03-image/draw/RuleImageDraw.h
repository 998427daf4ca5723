#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/draw/DrawPoint.h"

class CBlendOperator;
class CPixelBuffer;
class CTransform2D;

// Rule-image transitions: a grey mask (its blue byte) decides pixel by pixel, as the progress grows, where a picture
// is hidden (or where a first picture gives way to a second); the softness (at least 1; smaller values count as 1)
// is the width of the soft edge in mask steps. A mask pixel m is covered by t = (m × k − off) >> 8 with
// k = 65536 / softness and off = trunc((softness + 256) × progress × k − 65536). At the ends of the progress range
// the ordinary draws take over. mode, smooth, kind, clip and localClip as for DrawImage.

// The picture hidden by the mask, whose top-left lies at maskOffset from the picture's drawn origin; invert reads
// the mask as 255 − m. Progress 0 or below: the whole picture; 1 or above: nothing.
void DrawShapeImageF(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform, const CRect* srcRect,
                     const CRect* clip, const CRect* localClip, int mode, bool smooth, const CPixelBuffer& mask,
                     DrawPoint maskOffset, int softness, bool invert, int kind, double progress);

// A colour rectangle {0, 0, width, height} hidden by the mask, which lies at the rectangle's origin (maskOffset is
// not used); only the part the mask covers is drawn. A kind outside 1..4 between the ends is an internal error.
void DrawImageMaskedTransformed(CPixelBuffer& dst, std::uint32_t color, const CTransform2D& transform, int width,
                                int height, const CPixelBuffer& mask, DrawPoint maskOffset, int softness,
                                double progress, int kind, int mode, const CRect* clip);

// src1 (through srcRect) giving way to src2 (whole, its top-left at src2Offset in src1's local space) in mask
// order. A kind outside 1..4 between the ends is an internal error.
void DrawUniversalTransitionFrame(CPixelBuffer& dst, const CPixelBuffer& src1, const CTransform2D& transform,
                                  const CRect* srcRect, const CRect* localClip, const CRect* clip, int mode,
                                  bool smooth, const CPixelBuffer& src2, DrawPoint src2Offset, const CPixelBuffer& mask,
                                  DrawPoint maskOffset, int softness, int kind, double progress);

// The handlers.
void DrawImageMaskedNearest(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src,
                            const CTransform2D& transform, const CRect* srcRect, const CRect* clip,
                            const CRect* localClip, const CPixelBuffer& mask, DrawPoint maskOffset, int softness,
                            bool invert, double progress);
void DrawImageMaskedNormal(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform,
                           const CRect* srcRect, const CRect* clip, const CRect* localClip, const CPixelBuffer& mask,
                           DrawPoint maskOffset, int softness, bool invert, double progress);
void DrawImageMaskedSmooth(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src,
                           const CTransform2D& transform, const CRect* srcRect, const CRect* clip,
                           const CRect* localClip, const CPixelBuffer& mask, DrawPoint maskOffset, int softness,
                           bool invert, double progress);
void FillRectMaskedTransformed(const CBlendOperator& op, CPixelBuffer& dst, std::uint32_t color,
                               const CTransform2D& transform, int width, int height, const CPixelBuffer& mask,
                               int softness, double progress, const CRect* clip);
void DrawMaskedCrossFadeNearest(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src1,
                                const CTransform2D& transform, const CRect* srcRect, const CRect* localClip,
                                const CRect* clip, const CPixelBuffer& src2, DrawPoint src2Offset,
                                const CPixelBuffer& mask, DrawPoint maskOffset, int softness, double progress);
void DrawMaskedCrossFadeSmooth(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src1,
                               const CTransform2D& transform, const CRect* srcRect, const CRect* localClip,
                               const CRect* clip, const CPixelBuffer& src2, DrawPoint src2Offset,
                               const CPixelBuffer& mask, DrawPoint maskOffset, int softness, double progress);
