/*
 * Narrows the part of the target that may be written, then has the whole frame stretched over its
 * place, limited to that part.
 */
#include "08-media/movie/MovieDraw.h"

#include "03-image/core/PixelBuffer.h"
#include "03-image/display/PresentScaler.h"

void DrawMovieFrame(const CPixelBuffer& frame, CPixelBuffer& target, int x, int y, int width, int height,
                    const CRect* clip, bool smooth) {
  if (frame.GetPixels() == nullptr || target.GetPixels() == nullptr) {
    return;
  }
  if (width == -1) {
    width = frame.GetWidth();
  }
  if (height == -1) {
    height = frame.GetHeight();
  }
  CRect area{0, 0, width, height};
  if (clip != nullptr && !CRect::Intersect(area, *clip, area)) {
    return;
  }
  // A zero or negative size leaves an empty area and draws nothing.
  if (area.IsEmpty() || !CRect::Intersect(area, target.GetBounds(), area) || area.IsEmpty()) {
    return;
  }
  // At the natural size pixels map one to one, so filtering is left out even when smooth is asked
  // for.
  const bool natural = width == frame.GetWidth() && height == frame.GetHeight();
  const CRectF placed{static_cast<double>(x), static_cast<double>(y), static_cast<double>(x) + width,
                      static_cast<double>(y) + height};
  StretchForPresentation(target, placed, frame, area, smooth && !natural);
}
