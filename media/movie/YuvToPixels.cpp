#include "media/movie/YuvToPixels.h"

#include <algorithm>
#include <array>

#include "image/core/PixelBuffer.h"

namespace {

// The terms of the conversion, each product computed once in double precision:
//   red   = clamp (trunc (1.164 (Y - 16) + 1.596 (V - 128)))
//   blue  = clamp (trunc (1.164 (Y - 16) + 2.018 (U - 128)))
//   green = clamp ((((Y - 16) x 1192) >> 10) + trunc (-0.391 (U - 128) - 0.813 (V - 128)))
// Summing the stored products gives exactly the sums of the formulas, so four small tables stand for the three
// 256 x 256 ones and stay in the first-level cache.
struct ColorTables {
  std::array<double, 256> luma;
  std::array<double, 256> redOfV;
  std::array<double, 256> blueOfU;
  std::array<double, 256> greenOfU;
  std::array<double, 256> greenOfV;
  std::array<int, 256> greenLuma;
};

int ClampByte(int value) { return std::clamp(value, 0, 255); }

const ColorTables& Tables() {
  static const ColorTables tables = [] {
    ColorTables t;
    for (int i = 0; i < 256; ++i) {
      t.luma[i] = 1.164 * (i - 16);
      t.redOfV[i] = 1.596 * (i - 128);
      t.blueOfU[i] = 2.018 * (i - 128);
      t.greenOfU[i] = -0.391 * (i - 128);
      t.greenOfV[i] = 0.813 * (i - 128);
      t.greenLuma[i] = ((i - 16) * 1192) >> 10;
    }
    return t;
  }();
  return tables;
}

// The chroma terms of one chroma sample.
struct Chroma {
  double red;
  double blue;
  int green;
};

inline Chroma ChromaOf(const ColorTables& t, int u, int v) {
  return {t.redOfV[v], t.blueOfU[u], static_cast<int>(t.greenOfU[u] - t.greenOfV[v])};
}

inline std::uint32_t Pixel(const ColorTables& t, const Chroma& c, int y) {
  const int r = ClampByte(static_cast<int>(t.luma[y] + c.red));
  const int g = ClampByte(t.greenLuma[y] + c.green);
  const int b = ClampByte(static_cast<int>(t.luma[y] + c.blue));
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

}  // namespace

std::uint32_t YuvToPixel(int y, int u, int v) {
  const ColorTables& t = Tables();
  return Pixel(t, ChromaOf(t, u & 0xFF, v & 0xFF), y & 0xFF);
}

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
    const std::uint8_t* luma = ys - x;
    int chroma = (area.left - x) / 2;
    int column = area.left;
    const auto chromaAt = [&](int index) {
      const int c = std::min(index, chromaColumns - 1);
      return ChromaOf(t, us[c], vs[c]);
    };
    // The chroma sample moves on after every odd column: an odd first column has one of its own.
    if ((column & 1) != 0) {
      out[column] = Pixel(t, chromaAt(chroma++), luma[column]);
      ++column;
    }
    for (; column + 1 < area.right; column += 2) {
      const Chroma c = chromaAt(chroma++);
      out[column] = Pixel(t, c, luma[column]);
      out[column + 1] = Pixel(t, c, luma[column + 1]);
    }
    if (column < area.right) {
      out[column] = Pixel(t, chromaAt(chroma), luma[column]);
    }
  }
}
