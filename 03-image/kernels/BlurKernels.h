#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// Separable blur passes: a horizontal pass into an intermediate picture and a vertical pass into the result, with
// one of three filter shapes over the 2r + 1 samples around each pixel: box (weight 1), tent (r + 1 - |k|) and
// squared tent ((r + 1 - |k|)^2). srcRect (null: the whole source) lands with its top-left at (x, y) of dst. The
// V kernels are the H kernels with rows and columns exchanged.
//
// Samples beyond the ends of a row repeat its end pixels. With the expand flag (the low byte of flags) the output
// grows by the radius on both sides along the pass, those repeated samples are transparent (colour kept) and a
// source without its alpha flag counts as opaque, so the blur runs out into transparency. A source with its alpha
// flag counts only its samples with alpha above 0 for the colour, which therefore averages the visible pixels only,
// while the alpha is always normalised by the whole window. Each output pixel is written, not blended; a window
// with nothing counted gives transparent black. Output stays inside dst; a radius outside 0..kMaxBlurRadius draws
// nothing.
inline constexpr int kMaxBlurRadius = 32767;
inline constexpr int kBlurExpand = 0xFF;  // any bit of the low byte

void BlurBoxH(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags);
void BlurBoxV(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags);
void BlurTentH(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags);
void BlurTentV(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags);
void BlurTent2H(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags);
void BlurTent2V(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags);
