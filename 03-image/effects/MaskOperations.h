#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;

// Text and balloons render glyphs and shapes as grey coverage masks, often at two or four times the final size, and
// turn them into coloured pictures with alpha here. A mask pixel holds its coverage 0..255 in the low (blue) byte
// with the other bytes 0, unless an operation reads the alpha byte; several operations add whole 32-bit mask pixels,
// so masks must keep their upper bytes 0. A colour is 0xAARRGGBB; its RGB is the low 24 bits.
//
// A k-times mask maps destination pixel (x, y) of the area being converted to the k x k block whose top-left is
// (k x, k y), counted from the area's first pixel. Sizes come from the buffers' bounds (no pixels: 0 x 0). Every
// operation stays inside both buffers: areas are clipped to the destination and to what the mask covers. None
// allocates.

// Layer composition of a colour C at coverage a (0..255) onto a pixel with alpha dA, in integers.
// Under: the colour goes behind what the pixel holds (t = (255 - dA) a / 255; alpha dA + t).
std::uint32_t ComposeUnder(std::uint32_t pixel, int a, std::uint32_t colour);
// Over: the colour goes in front (h = dA (255 - a) / 255; alpha a + h).
std::uint32_t ComposeOver(std::uint32_t pixel, int a, std::uint32_t colour);

// src exactly twice dst's size, else nothing: each dst alpha byte is ORed with the block average of the four 32-bit
// values; the colour bytes stay.
void DownsampleAlpha2x(CPixelBuffer& dst, const CPixelBuffer& src);
// Same size rule: each dst pixel becomes the colour's RGB with the block average as alpha.
void DownsampleMask2x(CPixelBuffer& dst, const CPixelBuffer& src, std::uint32_t colour);
// The mask's alpha bytes, scaled by the colour's alpha, laid under dst at (x, y) within clip (required).
void DrawMaskColored(CPixelBuffer& dst, int x, int y, const CPixelBuffer& mask, std::uint32_t colour,
                     const CRect* clip);
// Same size, else nothing: the colour laid under each pixel by the mask's low byte (where above 0).
void ColorizeMask(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour);
// Same size, else nothing: the colour laid over each pixel by the mask's low byte (where above 0).
void ColorizeMaskOver(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour);
// Mask exactly twice dst's size, else nothing: the colour laid over each pixel by the block average.
void ColorizeMask2x(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour);
// The pixels of rect (null: all of dst) get the colour laid under them by the average of the 2 x 2 mask block's low
// bytes, the mask's top-left block serving rect's top-left pixel.
void BlendMask2xUnder(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour, const CRect* rect);
// rect null = the whole image. Colour alpha 0: the rect filled with the colour; 255: RGB replaced, alpha kept;
// other alpha c: RGB replaced, alpha scaled by c / 255.
void FillRectKeepAlpha(const CRect* rect, std::uint32_t colour, CPixelBuffer& dst);
// In place: each mask value v becomes the colour's RGB with alpha k v (opaque colour) or k c v / 256 (colour alpha
// c), at most 192.
void MaskToShadow(int k, std::uint32_t colour, CPixelBuffer& image);
// Same size and both sides above 2, else nothing: each interior pixel (within rect when given) becomes the mean of
// its eight neighbours, the centre left out. The outer frame of dst is never written.
void ExpandMask(const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src);
// Same size rule: each pixel with x >= 1 and y >= 1 (within rect when given) becomes the mean of itself and its
// left, upper and upper-left neighbours; the mask drifts toward the bottom right.
void SmoothMask2x2(const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src);
// In place: every pixel becomes its alpha in the low byte, the other bytes 0.
void AlphaToValue(CPixelBuffer& image);

// Reductions of supersampled glyph masks into the pixels of rect (null: all of dst): each pixel becomes the colour's
// RGB with an alpha from the low bytes of its block.
// 2 x 2 block average.
void DownsampleMask2xRect(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src);
// 2 x 2, brightened by a quarter: s = block sum, alpha min((s + s / 4) / 4, 255).
void DownsampleMask2xBright(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src);
// 4 x 4 block average.
void DownsampleMask4x(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src);
// 4 x 4, brightened by a quarter: alpha min((s + s / 4) / 16, 255).
void DownsampleMask4xBright(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src);
// For bold glyphs: the block and the next block's first two columns, alpha min(s / 16, 255); the last pixel of each
// row has no next block and takes min(block sum / 8, 255).
void DownsampleMask4xWide(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src);
