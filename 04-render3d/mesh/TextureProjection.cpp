/*
 * Turns a direction into heading and pitch angles for texture mapping; a zero z, or a zero
 * horizontal part, is settled by sign before a quotient for atan is formed.
 */
#include "04-render3d/mesh/TextureProjection.h"

#include <cmath>
#include <numbers>

double HeadingAngle(double x, double z) {
  if (z == 0.0) {
    return x == 0.0 ? 0.0 : x < 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  }
  return z > 0.0 ? -std::atan(x / z) : std::numbers::pi - std::atan(x / z);
}

void HeadingPitchAngles(double x, double y, double z, double& heading, double& pitch) {
  heading = HeadingAngle(x, z);
  if (x == 0.0 && z == 0.0) {
    pitch = y == 0.0 ? 0.0 : y > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    return;
  }
  pitch = std::atan(y / std::sqrt(x * x + z * z));
}
