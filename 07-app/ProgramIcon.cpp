/*
 * Averages a picture function over a grid of points inside each pixel and packs the result into
 * one 32-bit colour. The two helpers at the end are pure functions of their arguments, so a
 * picture can call them for every sample.
 */
#include "07-app/ProgramIcon.h"

#include <algorithm>
#include <cmath>

platform::IconImage RenderProgramIcon(int size, const IconPicture& picture) {
  constexpr int kSamples = 4;
  platform::IconImage icon;
  if (size <= 0) {
    return icon;
  }
  icon.width = size;
  icon.height = size;
  icon.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      IconColour sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of the sub-cells: for size 16, x 0 and sx 0, u is 0.125 /
          // 16.
          const double u = (x + (sx + 0.5) / kSamples) / size;
          const double v = (y + (sy + 0.5) / kSamples) / size;
          const IconColour c = picture(u, v);
          sum.a += c.a;
          // Weighting by coverage keeps clear samples from tinting an edge. With 8 of 16 samples
          // opaque at red 255, alpha becomes 128 and red 2040 / 8 = 255.
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
        }
      }
      const double count = kSamples * kSamples;
      const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
      };
      std::uint32_t pixel = 0;
      // A wholly clear pixel stays 0, which also avoids dividing by zero.
      if (sum.a > 0.0) {
        pixel = (channel(sum.a / count * 255.0) << 24) | (channel(sum.r / sum.a) << 16) |
                (channel(sum.g / sum.a) << 8) | channel(sum.b / sum.a);
      }
      icon.pixels[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return icon;
}

bool InIconCircle(double u, double v, double cx, double cy, double radius) {
  const double dx = u - cx;
  const double dy = v - cy;
  return dx * dx + dy * dy <= radius * radius;
}

IconColour MixIconColours(const IconColour& a, const IconColour& b, double t) {
  return IconColour{1.0, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
