#pragma once

#include <cstdint>
#include <string_view>

#include "03-image/core/Transform2D.h"

// The shapes of the Enter and Exit effects. An effect is a family of formulas with its parameters; at a progress
// f of 0..1 it gives an opacity factor, a scale about the node's centre and a shift, which the node lays over its
// own placement while the effect runs.
struct AppearanceShape {
  double opacity = 1.0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  double shiftX = 0.0;
  double shiftY = 0.0;
};

enum class AppearanceFamily { kNone, kFade, kTap, kShock, kBound, kExpand, kShake };

struct AppearanceEffect {
  AppearanceFamily family = AppearanceFamily::kNone;
  // Tap: a, b pixels; Shock: a, b; Bound: a, b, c; Expand: the start scale; Shake: the largest shift in pixels.
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
};

// Enter's effect names: codes 1 to 20 and 24 to 26; 0 for a name outside the table.
std::int32_t ParseAppearanceEffect(std::string_view name);
// Exit's own names: "Instant" 1, "Fade" 2, "Expand" 3, "Bound" 4, "Tap" 5, "Shock" 6; 0 otherwise.
std::int32_t ParseExitEffect(std::string_view name);

// The effect of an Enter or Exit code; none for an unknown code.
AppearanceEffect GetEnterEffect(std::int32_t code);
AppearanceEffect GetExitEffect(std::int32_t code);

// The shape at progress f for a node of width x height; seed feeds the shake's draws.
AppearanceShape ComputeAppearance(const AppearanceEffect& effect, double f, std::int32_t width, std::int32_t height,
                                  std::uint32_t seed);

// The effect transform of a shape: scaled about the pivot, then shifted, with the opacity.
CTransform2D MakeAppearanceTransform(const AppearanceShape& shape, double pivotX, double pivotY);
