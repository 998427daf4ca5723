#include "media/movie/YuvToPixels.h"

#include <algorithm>
#include <array>
#include <memory>

#include "image/core/PixelBuffer.h"

namespace {

struct ColorTables {
  // red [Y][V], blue [Y][U], green chroma [U][V]
  std::array<std::array<int, 256>, 256> red;
  std::array<std::array<int, 256>, 256> blue;
  std::array<std::array<int, 256>, 256> greenChroma;
};

int ClampByte(int value) { return std::clamp(value, 0, 255); }

const ColorTables& Tables() {
  static const std::unique_ptr<ColorTables> tables = [] {
    auto t = std::make_unique<ColorTables>();
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        t->red[a][b] = ClampByte(static_cast<int>(1.164 * (a - 16) + 1.596 * (b - 128)));
        t->blue[a][b] = ClampByte(static_cast<int>(1.164 * (a - 16) + 2.018 * (b - 128)));
        t->greenChroma[a][b] = static_cast<int>(-0.391 * (a - 128) - 0.813 * (b - 128));
      }
    }
    return t;
  }();
  return *tables;
}

inline std::uint32_t Pixel(const ColorTables& t, int y, int u, int v) {
  const int r = t.red[y][v];
  const int b = t.blue[y][u];
  const int g = ClampByte((((y - 16) * 1192) >> 10) + t.greenChroma[u][v]);
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

}  // namespace

std::uint32_t YuvToPixel(int y, int u, int v) { return Pixel(Tables(), y & 0xFF, u & 0xFF, v & 0xFF); }

void ConvertYuvToPixels(const YuvPicture& picture, CPixelBuffer& target, int x, int y) {
  if (target.GetPixels() == nullptr || picture.y.data == nullptr || picture.u.data == nullptr ||
      picture.v.data == nullptr) {
    return;
  }
  const ColorTables& t = Tables();
  const CRect placed{x, y, x + picture.y.width, y + picture.y.height};
  CRect area;
  if (!CRect::Intersect(target.GetBounds(), placed, area) || area.IsEmpty()) {
    return;
  }
  // Chroma reads stay inside their planes whatever sizes a damaged stream claims.
  const int chromaRows = std::min(picture.u.height, picture.v.height);
  const int chromaColumns = std::min(picture.u.width, picture.v.width);
  for (int row = area.top; row < area.bottom; ++row) {
    const int sourceRow = row - y;
    const int chromaRow = std::min(sourceRow / 2, chromaRows - 1);
    if (chromaRow < 0) {
      return;
    }
    const std::uint8_t* ys = picture.y.data + static_cast<std::ptrdiff_t>(sourceRow) * picture.y.stride;
    const std::uint8_t* us = picture.u.data + static_cast<std::ptrdiff_t>(chromaRow) * picture.u.stride;
    const std::uint8_t* vs = picture.v.data + static_cast<std::ptrdiff_t>(chromaRow) * picture.v.stride;
    std::uint32_t* out = target.Row(row);
    int chroma = (area.left - x) / 2;
    for (int column = area.left; column < area.right; ++column) {
      const int c = std::min(chroma, chromaColumns - 1);
      out[column] = Pixel(t, ys[column - x], us[c], vs[c]);
      if ((column & 1) != 0) {
        ++chroma;
      }
    }
  }
}
