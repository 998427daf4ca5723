#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CBlendOperator;
class CPixelBuffer;
class CTransform2D;

// Fills the local rectangle {0, 0, width, height}, placed by the transform, with a colour (0xAARRGGBB) in a blend
// mode and draw kind (1..4). The colour's alpha weighed by the transform's opacity, e = floor(a × opacity + 0.5),
// is the fill strength. It only chooses: a colour fill kernel by mode, shape (rectangle when the transform neither
// rotates nor shears, else quad) and e, or the generic colour loops. Nothing is reported; an invisible transform,
// an ineffective colour, e = 0, an empty mapped rectangle or a kind outside 1..4 draw nothing. clip may be null.
void FillRectTransformed(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                         int mode, int kind, const CRect* clip);

// The per-mode handlers. kind2 (draw kind 2) keeps the destination's alpha byte in the Normal fill and is passed on
// when a covering colour turns a fill into a Normal one.
void FillTransformedNormal(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                           const CRect* clip, bool kind2);
void FillTransformedAdd(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                        const CRect* clip, bool kind2);
void FillTransformedSub(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                        const CRect* clip, bool kind2);
void FillTransformedMultiply(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width,
                             int height, const CRect* clip, bool kind2);
void FillTransformedScreen(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                           const CRect* clip, bool kind2);
void FillTransformedOverlay(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width,
                            int height, const CRect* clip);
void FillTransformedDarken(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                           const CRect* clip);
void FillTransformedLighten(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width,
                            int height, const CRect* clip);
// Source-over onto a layer whose alpha accumulates.
void FillTransformedLayer(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                          const CRect* clip);
// Every pixel through op with the alpha e.
void FillTransformedWithOperator(const CBlendOperator& op, CPixelBuffer& dst, const CTransform2D& transform,
                                 std::uint32_t color, int width, int height, const CRect* clip);
