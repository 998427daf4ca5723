#pragma once

#include "02-base/math/CRect.h"

class CPixelBuffer;

// Scales the whole source onto dstRect of the destination for presentation, writing only inside clip: bilinear
// filtering (clamped at the source's edges) when smooth, nearest neighbour otherwise; all four bytes of each
// written pixel come from the sample. These are the plain paths of StretchBlitBilinear and StretchBlitNearest,
// which take over here once the span kernels exist.
void StretchForPresentation(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip,
                            bool smooth);
