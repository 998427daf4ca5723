#include "image/display/PresentScaler.h"

#include <cstdint>

#include "image/core/BlitSetup.h"
#include "image/core/PixelBuffer.h"

namespace {

void StretchNearest(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip) {
  StretchSetup s;
  if (!SetupStretchNearest(&dstRect, nullptr, dst, src, &clip, s)) {
    return;
  }
  std::int32_t fy = s.startY;
  for (int y = s.dstRect.top; y < s.dstRect.bottom; ++y, fy += s.stepY) {
    const std::uint32_t* p = src.Row(fy >> 16) + s.srcRect.left;
    std::uint32_t* out = dst.Row(y) + s.dstRect.left;
    std::uint32_t f = static_cast<std::uint32_t>(s.startX);
    for (int x = s.dstRect.left; x < s.dstRect.right; ++x) {
      *out++ = *p;
      f += static_cast<std::uint32_t>(s.stepX);
      p += f >> 16;
      f &= 0xFFFFu;
    }
  }
}

// (p x (256 - w) + q x w) >> 8 on each of the four bytes.
std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  const std::uint32_t rb = ((p & 0x00FF00FFu) * (256 - w) + (q & 0x00FF00FFu) * w) >> 8;
  const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * (256 - w) + ((q >> 8) & 0x00FF00FFu) * w) >> 8;
  return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// The full bilinear with one truncation: ((p00 (256 - wx) + p01 wx) (256 - wy) + (p10 (256 - wx) + p11 wx) wy) >> 16.
std::uint32_t Bilinear(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11, std::uint32_t wx,
                       std::uint32_t wy) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t top = ((p00 >> shift) & 0xFFu) * (256 - wx) + ((p01 >> shift) & 0xFFu) * wx;
    const std::uint32_t bottom = ((p10 >> shift) & 0xFFu) * (256 - wx) + ((p11 >> shift) & 0xFFu) * wx;
    out |= ((top * (256 - wy) + bottom * wy) >> 16) << shift;
  }
  return out;
}

void StretchBilinear(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip) {
  StretchSetup s;
  if (!SetupStretchBilinear(&dstRect, nullptr, dst, src, &clip, s)) {
    return;
  }
  const int maxX = src.GetWidth() - 1;
  const int maxY = src.GetHeight() - 1;
  std::int32_t fy = s.startY;
  for (int y = s.dstRect.top; y < s.dstRect.bottom; ++y, fy += s.stepY) {
    const int sy = fy >> 16;
    const std::uint32_t wy = static_cast<std::uint32_t>(fy >> 8) & 0xFFu;
    const bool edgeRow = sy < 0 || sy >= maxY;
    const std::uint32_t* row0 = src.Row(sy < 0 ? 0 : sy >= maxY ? maxY : sy);
    const std::uint32_t* row1 = edgeRow ? row0 : row0 + src.GetWidth();
    std::uint32_t* out = dst.Row(y) + s.dstRect.left;
    std::int32_t fx = s.startX;
    for (int x = s.dstRect.left; x < s.dstRect.right; ++x, fx += s.stepX) {
      const int sx = fx >> 16;
      const std::uint32_t wx = static_cast<std::uint32_t>(fx >> 8) & 0xFFu;
      if (sx >= 0 && sx < maxX) {
        *out++ = edgeRow ? Lerp(row0[sx], row0[sx + 1], wx)
                         : Bilinear(row0[sx], row0[sx + 1], row1[sx], row1[sx + 1], wx, wy);
      } else {
        const int column = sx < 0 ? 0 : maxX;
        *out++ = edgeRow ? row0[column] : Lerp(row0[column], row1[column], wy);
      }
    }
  }
}

}  // namespace

void StretchForPresentation(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip,
                            bool smooth) {
  if (!dst.IsCreated() || !src.IsCreated()) {
    return;
  }
  if (smooth) {
    StretchBilinear(dst, dstRect, src, clip);
  } else {
    StretchNearest(dst, dstRect, src, clip);
  }
}
