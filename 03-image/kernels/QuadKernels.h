#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct TexturedQuadDrawParams;

// The quad kernels of Normal, Layer, the tint, Add and Multiply, nearest and bilinear. Each draws the source of a
// TexturedQuadDrawParams record mapped onto the destination quad p0..p3 (16.16), texture corners q0..q3 (16.16),
// inside the record's clip: per row the texture coordinates step linearly; a nearest member takes the texel at
// (u >> 16, v >> 16), a bilinear one blends the 2×2 texels from half a texel up and left (plain path one truncation,
// MMX path one per pass). Texel coordinates are held inside the source. The per-pixel rules are those of the span
// kernels of the same name, with these quad differences: Alpha-Opacity e = (sa × (o + 1)) >> 8 on the plain path;
// the Layer MMX paths take no shortcut for sa = 255; the tint members multiply the texel by the tint's B, G and R
// (MMX: the alpha by 255). The MMX path of QuadBlitAdd addresses texels like the plain path, so it serves sources of
// any width. The edge walkers' row tables are shared: one quad at a time, on the main thread.

void QuadBlitCopy(const TexturedQuadDrawParams& params);
void QuadBlitOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitAlpha(const TexturedQuadDrawParams& params);
void QuadBlitAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitLayer(const TexturedQuadDrawParams& params);
void QuadBlitLayerOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitLayerAlpha(const TexturedQuadDrawParams& params);
void QuadBlitLayerAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitModulate(const TexturedQuadDrawParams& params, const std::uint32_t* tint);
void QuadBlitModulateAlpha(const TexturedQuadDrawParams& params, const std::uint32_t* tint);
void QuadBlitAdd(const TexturedQuadDrawParams& params);
void QuadBlitAddOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitAddAlpha(const TexturedQuadDrawParams& params);
void QuadBlitAddAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitMultiply(const TexturedQuadDrawParams& params);
void QuadBlitMultiplyOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitMultiplyAlpha(const TexturedQuadDrawParams& params);
void QuadBlitMultiplyAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitBilinear(const TexturedQuadDrawParams& params);
void QuadBlitBilinearAlpha(const TexturedQuadDrawParams& params);
void QuadBlitBilinearOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitBilinearAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitBilinearAdd(const TexturedQuadDrawParams& params);
void QuadBlitBilinearAddAlpha(const TexturedQuadDrawParams& params);
void QuadBlitBilinearAddOpacity(const TexturedQuadDrawParams& params, int opacity);
void QuadBlitBilinearAddAlphaOpacity(const TexturedQuadDrawParams& params, int opacity);
