#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct QuadDrawParams;

// The colour fill kernels: one colour (0xAARRGGBB, alpha a) drawn in one blend mode over a rectangle (clipped to
// clip when given and to the destination) or over a quad (QuadDrawParams: its clip may be null). Unless a rule says
// otherwise, B, G and R change and the destination alpha stays. Every member picks its plain, MMX or SSE path per
// call like the span kernels; c: the colour's channel, d: the destination's.

// The pixel becomes the colour, all four bytes.
void FillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void FillQuad(const QuadDrawParams& params, std::uint32_t colour);
// (c × a + d × (256 − a)) >> 8; a 0 writes nothing.
void BlendFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void BlendFillQuad(const QuadDrawParams& params, std::uint32_t colour);
// Plain: (d + c) >> 1; MMX: (d >> 1) + (c >> 1) with alpha 0; SSE: all four (d + c + 1) >> 1.
void HalfBlendFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
// (d × k) >> 8 for k in 0..255; MMX: the alpha too by 255.
void ScaleRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, int k);
// d >> 1; MMX: alpha 0; SSE: all four (v + 1) >> 1.
void HalveRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst);
// d >> n for n in 2..7; MMX and SSE: alpha 0.
void ShiftRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, int n);

// The mode fills. The opaque members use the colour as it is and draw nothing when it is neutral for the mode
// (black for Add, Sub and Screen, white for Multiply); the Alpha members first fold a into the colour (toward
// black, or toward white for Multiply) and draw nothing for a = 0.
void AddFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void AddFillQuad(const QuadDrawParams& params, std::uint32_t colour);
void AddFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void AddFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);
void SubFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void SubFillQuad(const QuadDrawParams& params, std::uint32_t colour);
void SubFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void SubFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);
void MultiplyFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void MultiplyFillQuad(const QuadDrawParams& params, std::uint32_t colour);
void MultiplyFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void MultiplyFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);
void ScreenFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void ScreenFillQuad(const QuadDrawParams& params, std::uint32_t colour);
void ScreenFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void ScreenFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);
// Overlay: per channel L = 128 − (128 − c) × a / 256 and H = 128 − (c − 128) × a / 256 (truncated); a dark d
// becomes (d × L) >> 7, a light one 255 − (((255 − d) × H) >> 7). Grey 0x808080 writes nothing; the opaque members
// take a = 255.
void OverlayFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void OverlayFillQuad(const QuadDrawParams& params, std::uint32_t colour);
void OverlayFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void OverlayFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);
// min(d, c) / max(d, c); the Alpha members blend by a where c is darker (lighter).
void DarkenFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void DarkenFillQuad(const QuadDrawParams& params, std::uint32_t colour);
void DarkenFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void DarkenFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);
void LightenFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void LightenFillQuad(const QuadDrawParams& params, std::uint32_t colour);
void LightenFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void LightenFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);

// Layer: FillRect with the alpha forced to 255; the Alpha members composite the colour over a destination layer
// like the Layer span kernels (LayerKernels.h) with weight a.
void LayerFillRect(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void LayerFillRectAlpha(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour);
void LayerFillQuadAlpha(const QuadDrawParams& params, std::uint32_t colour);
