#include <algorithm>
#include <cmath>
#include <numbers>

#include "programs/moonquill/ProgramResources.h"

namespace {

struct Colour {
  double a = 0.0;
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

constexpr Colour kNight{1.0, 0x1B, 0x2A, 0x4A};
constexpr Colour kNightEdge{1.0, 0x0E, 0x16, 0x2C};
constexpr Colour kMoon{1.0, 0xF2, 0xD9, 0x8A};
constexpr Colour kVane{1.0, 0xF5, 0xF5, 0xFA};
constexpr Colour kShaft{1.0, 0xB8, 0xA0, 0x6E};
constexpr Colour kInk{1.0, 0x20, 0x20, 0x28};

bool InCircle(double u, double v, double cx, double cy, double radius) {
  const double dx = u - cx;
  const double dy = v - cy;
  return dx * dx + dy * dy <= radius * radius;
}

Colour Mix(const Colour& a, const Colour& b, double t) {
  return Colour{1.0, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The picture at a point of the unit square: a night disc, a crescent moon, and a quill laid across it.
Colour Sample(double u, double v) {
  Colour colour{};
  const double centre = std::hypot(u - 0.5, v - 0.5);
  if (centre > 0.48) {
    return colour;
  }
  colour = Mix(kNight, kNightEdge, centre / 0.48);
  if (InCircle(u, v, 0.42, 0.45, 0.30) && !InCircle(u, v, 0.54, 0.38, 0.27)) {
    colour = kMoon;
  }
  // The quill runs from its nib at the lower left to its tip at the upper right.
  const double x0 = 0.28, y0 = 0.86, x1 = 0.84, y1 = 0.16;
  const double dx = x1 - x0, dy = y1 - y0;
  const double length = std::hypot(dx, dy);
  const double t = ((u - x0) * dx + (v - y0) * dy) / (length * length);
  const double side = ((u - x0) * dy - (v - y0) * dx) / length;
  if (t >= 0.0 && t <= 1.0) {
    if (t >= 0.22) {
      const double s = (t - 0.22) / 0.78;
      const double half = 0.10 * std::pow(std::sin(std::numbers::pi * s), 0.7) * (side > 0 ? 1.0 : 0.75);
      if (std::abs(side) <= half) {
        colour = kVane;
      }
    }
    if (std::abs(side) <= 0.016) {
      colour = t < 0.08 ? kInk : kShaft;
    }
  }
  return colour;
}

}  // namespace

platform::IconImage MakeProgramIcon(int size) {
  constexpr int kSamples = 4;
  platform::IconImage icon;
  icon.width = size;
  icon.height = size;
  icon.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = (x + (sx + 0.5) / kSamples) / size;
          const double v = (y + (sy + 0.5) / kSamples) / size;
          const Colour c = Sample(u, v);
          sum.a += c.a;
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
      if (sum.a > 0.0) {
        pixel = (channel(sum.a / count * 255.0) << 24) | (channel(sum.r / sum.a) << 16) |
                (channel(sum.g / sum.a) << 8) | channel(sum.b / sum.a);
      }
      icon.pixels[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return icon;
}
