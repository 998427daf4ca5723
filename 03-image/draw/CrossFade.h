#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/draw/DrawPoint.h"

class CBlendOperator;
class CPixelBuffer;
class CTransform2D;

// The transitions' two blends through a transform, weighted by a progress: at 0 or below the first picture alone,
// at 1 or above the second (or the colour) alone, through the ordinary draws; in between a per-pixel mix.

// `first` through srcRect (null: all of it) fading into `second`, whose top-left lies at `offset` in the local
// coordinates of first's source rectangle. mode, smooth, kind, clip and localClip as for DrawImage.
void DrawCrossFade(CPixelBuffer& dst, const CPixelBuffer& first, const CRect* srcRect, const CRect* localClip,
                   const CRect* clip, int mode, bool smooth, const CPixelBuffer& second, int kind, double progress,
                   const CTransform2D& transform, DrawPoint offset);

// The picture part {0, 0, width, height} fading into a colour fill of that rectangle (progress 1). The picture's
// top-left may lie at `offset` in the rectangle's local space. A kind outside 1..4 with a progress between 0 and 1
// is an internal error.
void DrawFadeToColor(CPixelBuffer& dst, std::uint32_t color, const CTransform2D& transform, int width, int height,
                     const CPixelBuffer& src, double progress, int kind, int mode, const CRect* clip,
                     DrawPoint offset = {});

// The handlers of the mix.
void CrossFadeNormal(CPixelBuffer& dst, const CPixelBuffer& first, const CRect* srcRect, const CRect* localClip,
                     const CRect* clip, const CPixelBuffer& second, double progress, const CTransform2D& transform,
                     DrawPoint offset);
void CrossFadeWithOperator(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& first, const CRect* srcRect,
                           const CRect* localClip, const CRect* clip, const CPixelBuffer& second, double progress,
                           const CTransform2D& transform, DrawPoint offset);
void CrossFadeSmoothWithOperator(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& first,
                                 const CRect* srcRect, const CRect* localClip, const CRect* clip,
                                 const CPixelBuffer& second, double progress, const CTransform2D& transform,
                                 DrawPoint offset);
void FadeToColorWithOperator(const CBlendOperator& op, CPixelBuffer& dst, std::uint32_t color, int width, int height,
                             const CRect* clip, const CPixelBuffer& src, double progress, const CTransform2D& transform,
                             DrawPoint offset = {});

// The transform of a picture whose top-left lies at `offset` in the local space of `transform`.
CTransform2D TransformAtOffset(const CTransform2D& transform, DrawPoint offset);
// The whole of a second picture at `offset` in the local space of `transform` (the local clip, in the first
// picture's local coordinates, moved with it), drawn by DrawImage without flips or tint.
void DrawSecondPicture(CPixelBuffer& dst, const CPixelBuffer& second, const CTransform2D& transform, DrawPoint offset,
                       int mode, bool smooth, int kind, const CRect* clip, const CRect* localClip);
