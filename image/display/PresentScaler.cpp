#include "image/display/PresentScaler.h"

#include <cstdint>
#include <vector>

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

// Bilinear in two passes with the one-truncation result of the plain path: each source row in use is first
// interpolated horizontally into 16-bit sums h = p0 x (256 - wx) + p1 x wx per channel (a column outside the clamp
// range gives its edge pixel x 256), then each destination channel is (h0 x (256 - wy) + h1 x wy) >> 16 between the
// row pair, or h >> 8 on an edge row. Source rows are shared by neighbouring destination rows, so each is summed
// once.
void StretchBilinear(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip) {
  StretchSetup s;
  if (!SetupStretchBilinear(&dstRect, nullptr, dst, src, &clip, s)) {
    return;
  }
  const int maxX = src.GetWidth() - 1;
  const int maxY = src.GetHeight() - 1;
  const int width = s.dstRect.right - s.dstRect.left;
  struct Column {
    int x0, x1;
    std::uint16_t w0, w1;
  };
  std::vector<Column> columns(static_cast<std::size_t>(width));
  std::int32_t fx = s.startX;
  for (Column& c : columns) {
    const int sx = fx >> 16;
    const std::uint16_t wx = static_cast<std::uint16_t>((fx >> 8) & 0xFF);
    if (sx >= 0 && sx < maxX) {
      c = Column{sx, sx + 1, static_cast<std::uint16_t>(256 - wx), wx};
    } else {
      const int edge = sx < 0 ? 0 : maxX;
      c = Column{edge, edge, 256, 0};
    }
    fx += s.stepX;
  }

  const std::size_t channels = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint16_t> sums(channels * 2);
  std::uint16_t* slot[2] = {sums.data(), sums.data() + channels};
  int slotRow[2] = {-1, -1};
  auto rowSums = [&](int row) -> const std::uint16_t* {
    for (int i = 0; i < 2; ++i) {
      if (slotRow[i] == row) {
        return slot[i];
      }
    }
    // Reuse the slot holding the upper row of the older pair.
    const int i = slotRow[0] < slotRow[1] ? 0 : 1;
    slotRow[i] = row;
    const auto* p = reinterpret_cast<const std::uint8_t*>(src.Row(row));
    std::uint16_t* h = slot[i];
    for (const Column& c : columns) {
      const std::uint8_t* a = p + static_cast<std::ptrdiff_t>(c.x0) * 4;
      const std::uint8_t* b = p + static_cast<std::ptrdiff_t>(c.x1) * 4;
      for (int k = 0; k < 4; ++k) {
        *h++ = static_cast<std::uint16_t>(a[k] * c.w0 + b[k] * c.w1);
      }
    }
    return slot[i];
  };

  std::int32_t fy = s.startY;
  for (int y = s.dstRect.top; y < s.dstRect.bottom; ++y, fy += s.stepY) {
    const int sy = fy >> 16;
    auto* out = reinterpret_cast<std::uint8_t*>(dst.Row(y) + s.dstRect.left);
    if (sy < 0 || sy >= maxY) {
      const std::uint16_t* h = rowSums(sy < 0 ? 0 : maxY);
      for (std::size_t i = 0; i < channels; ++i) {
        out[i] = static_cast<std::uint8_t>(h[i] >> 8);
      }
      continue;
    }
    const std::uint32_t wy = static_cast<std::uint32_t>(fy >> 8) & 0xFFu;
    const std::uint16_t* h0 = rowSums(sy);
    const std::uint16_t* h1 = rowSums(sy + 1);
    for (std::size_t i = 0; i < channels; ++i) {
      out[i] = static_cast<std::uint8_t>((h0[i] * (256 - wy) + h1[i] * wy) >> 16);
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
