/*
 * Works out the inclusive pixel bounds for bilinear sampling. With width 100, a srcRect spanning
 * columns 20 to 60 gives minX 20 and maxX 59.
 */
#include "03-image/kernels/KernelGeometry.h"

#include <algorithm>

namespace kernels {

BilinearClamp GetBilinearClamp(const CPixelBuffer& src, const CRect* srcRect) {
  const int w = src.GetWidth();
  const int h = src.GetHeight();
  BilinearClamp c{0, 0, w - 1, h - 1};
  if (srcRect != nullptr && srcRect->right < w) {
    c = BilinearClamp{srcRect->left, srcRect->top, srcRect->right - 1, srcRect->bottom - 1};
  }
  c.minX = std::clamp(c.minX, 0, w - 1);
  // Using minX as the low bound keeps maxX from falling below it.
  c.maxX = std::clamp(c.maxX, c.minX, w - 1);
  c.minY = std::clamp(c.minY, 0, h - 1);
  c.maxY = std::clamp(c.maxY, c.minY, h - 1);
  return c;
}

}  // namespace kernels
