#include "programs/setwright/ToolIcons.h"

#include <cmath>
#include <numbers>

#include "07-app/ProgramIcon.h"
#include "16-setwright/CToolDialog.h"

namespace {

constexpr IconColour kNight{1.0, 0x1B, 0x2A, 0x4A};
constexpr IconColour kNightEdge{1.0, 0x0E, 0x16, 0x2C};
constexpr IconColour kCog{1.0, 0xD8, 0xB8, 0x62};
constexpr IconColour kMoon{1.0, 0xF2, 0xD9, 0x8A};

// The picture at a point of the unit square: the game's night disc, a cog wheel of eight teeth, and the crescent
// moon in its hub.
IconColour Sample(double u, double v) {
  IconColour colour{};
  const double dx = u - 0.5;
  const double dy = v - 0.5;
  const double radius = std::hypot(dx, dy);
  if (radius > 0.48) {
    return colour;
  }
  colour = MixIconColours(kNight, kNightEdge, radius / 0.48);
  // Teeth: the rim's radius steps out over half of each of the eight sectors.
  const double angle = std::atan2(dy, dx) + std::numbers::pi;
  const double sector = std::fmod(angle * 8.0 / (2.0 * std::numbers::pi), 1.0);
  const double outer = sector < 0.5 ? 0.40 : 0.32;
  if (radius <= outer && radius >= 0.17) {
    colour = kCog;
  }
  if (InIconCircle(u, v, 0.48, 0.5, 0.12) && !InIconCircle(u, v, 0.53, 0.46, 0.10)) {
    colour = kMoon;
  }
  return colour;
}

}  // namespace

platform::IconImage MakeToolIcon(int size) { return RenderProgramIcon(size, &Sample); }

void RegisterToolIcons(platform::WindowSystem& system) {
  system.RegisterIconResource(CToolDialog::kLargeIcon, MakeToolIcon(32));
  system.RegisterIconResource(CToolDialog::kSmallIcon, MakeToolIcon(16));
}
