#pragma once

#include "02-base/math/CRect.h"
#include "03-image/core/QuadScan.h"

class CBlendStep2;
class CBlendStep3;
class CPixelBuffer;

// Multi-source loops: every destination pixel reads the first source and, at the same source coordinates less
// their offsets, the second and third sources, and hands the texels to a step object. The cross-fades use two
// sources, the masked cross-fade three (first image, second image, mask); masked drawing two (source, mask).

// A source read displaced: its pixel (sx - offsetX, sy - offsetY) goes with the first source's pixel (sx, sy).
struct StepSource {
  const CPixelBuffer* image = nullptr;
  int offsetX = 0;
  int offsetY = 0;
};

// Unscaled, the first source's rectangle (null: the whole image) with its top-left at (x, y); only where every
// source has a pixel.
void BlitStep2(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& first, const CRect* firstRect,
               const StepSource& second, const CBlendStep2& step);
void BlitStep3(CPixelBuffer& dst, const CRect* clip, int x, int y, const CPixelBuffer& first, const CRect* firstRect,
               const StepSource& second, const StepSource& third, const CBlendStep3& step);

// The first source's rectangle (null: the whole image) stretched onto dstRect (null: the destination); the part of
// the rectangle that some source does not cover is dropped, and the destination rectangle with it in proportion.
void StretchBlitNearestStep2(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                             const CRect* firstRect, const StepSource& second, const CBlendStep2& step);
void StretchBlitNearestStep3(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                             const CRect* firstRect, const StepSource& second, const StepSource& third,
                             const CBlendStep3& step);
void StretchBlitBilinearStep2(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                              const CRect* firstRect, const StepSource& second, const CBlendStep2& step);
void StretchBlitBilinearStep3(CPixelBuffer& dst, const CRect* clip, const CRectF* dstRect, const CPixelBuffer& first,
                              const CRect* firstRect, const StepSource& second, const StepSource& third,
                              const CBlendStep3& step);

// The record's source is the first source. Nearest: a pixel for which some source has no texel is skipped.
void QuadBlitStep2(const TexturedQuadDrawParams& params, const StepSource& second, const CBlendStep2& step);
void QuadBlitStep3(const TexturedQuadDrawParams& params, const StepSource& second, const StepSource& third,
                   const CBlendStep3& step);
// Filtered; the first source's filter limits are srcRect (null: its bounds), the others' their own bounds; a sample
// with no neighbour inside its limits is transparent black.
void QuadBlitBilinearStep2(const TexturedQuadDrawParams& params, const CRect* srcRect, const StepSource& second,
                           const CBlendStep2& step);
void QuadBlitBilinearStep3(const TexturedQuadDrawParams& params, const CRect* srcRect, const StepSource& second,
                           const StepSource& third, const CBlendStep3& step);
