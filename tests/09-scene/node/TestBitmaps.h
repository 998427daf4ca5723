#pragma once

#include <cstdint>
#include <vector>

// Little-endian writers and a top-down 24-bit bitmap file, for the node tests' picture files.
namespace testbitmaps {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

// Each pixel 0xRRGGBB from pixel(x, y).
template <class Pixel>
Bytes Bitmap24(int width, int height, Pixel pixel) {
  const int stride = (width * 3 + 3) & ~3;
  Bytes out{'B', 'M'};
  Put32(out, static_cast<std::uint32_t>(54 + stride * height));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(-height));
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) {
    Put32(out, 0);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < stride; ++x) {
      const std::uint32_t colour = x < width * 3 ? pixel(x / 3, y) : 0;
      out.push_back(x < width * 3 ? static_cast<std::uint8_t>(colour >> (8 * (x % 3))) : 0);
    }
  }
  return out;
}

// A bitmap of one colour.
inline Bytes Bitmap(int width, int height, std::uint32_t colour) {
  return Bitmap24(width, height, [colour](int, int) { return colour; });
}

// An uncompressed top-left 32-bit TGA (a picture with alpha); each pixel 0xAARRGGBB from pixel(x, y).
template <class Pixel>
Bytes Targa32(int width, int height, Pixel pixel) {
  Bytes out{0, 0, 2, 0, 0, 0, 0, 0};
  Put32(out, 0);
  Put16(out, static_cast<std::uint32_t>(width));
  Put16(out, static_cast<std::uint32_t>(height));
  out.push_back(32);
  out.push_back(0x28);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Put32(out, pixel(x, y));
    }
  }
  return out;
}

}  // namespace testbitmaps
