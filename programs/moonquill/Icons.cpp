#include <cmath>
#include <numbers>

#include "07-app/ProgramIcon.h"
#include "programs/moonquill/ProgramResources.h"

namespace {

constexpr IconColour kNight{1.0, 0x1B, 0x2A, 0x4A};
constexpr IconColour kNightEdge{1.0, 0x0E, 0x16, 0x2C};
constexpr IconColour kMoon{1.0, 0xF2, 0xD9, 0x8A};
constexpr IconColour kVane{1.0, 0xF5, 0xF5, 0xFA};
constexpr IconColour kShaft{1.0, 0xB8, 0xA0, 0x6E};
constexpr IconColour kInk{1.0, 0x20, 0x20, 0x28};

// The picture at a point of the unit square: a night disc, a crescent moon, and a quill laid across it.
IconColour Sample(double u, double v) {
  IconColour colour{};
  const double centre = std::hypot(u - 0.5, v - 0.5);
  if (centre > 0.48) {
    return colour;
  }
  colour = MixIconColours(kNight, kNightEdge, centre / 0.48);
  if (InIconCircle(u, v, 0.42, 0.45, 0.30) && !InIconCircle(u, v, 0.54, 0.38, 0.27)) {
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

platform::IconImage MakeProgramIcon(int size) { return RenderProgramIcon(size, &Sample); }
