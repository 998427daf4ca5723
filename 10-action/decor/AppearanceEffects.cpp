/*
 * Turns an effect code and a progress value into the transform that shows a node partway through
 * appearing or leaving. Names resolve to codes and codes to effects, through one table for
 * entering and another for leaving. ComputeAppearance evaluates the effect's family at f, and
 * MakeAppearanceTransform places the result about a pivot. Nothing is kept between calls, so even
 * the shake repeats for equal arguments.
 */
#include "10-action/decor/AppearanceEffects.h"

#include <cmath>
#include <numbers>

#include "02-base/math/CRandom.h"
#include "02-base/math/MathConstants.h"
#include "09-scene/node/CNodeBase.h"

namespace {

using F = AppearanceFamily;

struct EffectRow {
  std::string_view name;
  std::int32_t code;
  AppearanceEffect effect;
};

// Values after the family fill a, b and c in that order; those left out stay 0. The negative Tap
// pairs start the node too large instead of too small, as does an Expand above 1.
constexpr EffectRow kEnterEffects[] = {
    {"Instant", 1, {F::kNone}},
    {"Fade", 2, {F::kFade}},
    {"Tap", 3, {F::kTap, 8, 24}},
    {"TapSoft", 4, {F::kTap, 4, 12}},
    {"TapHard", 5, {F::kTap, 12, 48}},
    {"Shock", 6, {F::kShock, 0.6, 0.15}},
    {"ShockSoft", 7, {F::kShock, 0.3, 0.1}},
    {"ShockHard", 8, {F::kShock, 0.9, 0.2}},
    {"Bound", 9, {F::kBound, 0.5, 0.15, -0.01}},
    {"BoundSoft", 10, {F::kBound, 0.25, 0.075, -0.01}},
    {"BoundHard", 11, {F::kBound, 0.75, 0.3, -0.01}},
    {"Expand", 12, {F::kExpand, 0.5}},
    {"ExpandSoft", 13, {F::kExpand, 0.75}},
    {"ExpandHard", 14, {F::kExpand, 0.25}},
    {"Shrink", 15, {F::kExpand, 1.5}},
    {"ShrinkSoft", 16, {F::kExpand, 1.25}},
    {"ShrinkHard", 17, {F::kExpand, 1.75}},
    {"Push", 18, {F::kTap, -8, -24}},
    {"PushSoft", 19, {F::kTap, -4, -12}},
    {"PushHard", 20, {F::kTap, -12, -48}},
    {"Shake", 24, {F::kShake, 12}},
    {"ShakeSoft", 25, {F::kShake, 4}},
    {"ShakeHard", 26, {F::kShake, 36}},
};

// Exit plays its effect backwards (at 1 - f) with shapes of Enter's families.
constexpr EffectRow kExitEffects[] = {
    {"Instant", 1, {F::kNone}},       {"Fade", 2, {F::kFade}},
    {"Expand", 3, {F::kExpand, 0.5}}, {"Bound", 4, {F::kBound, 0.5, 0.15, -0.1}},
    {"Tap", 5, {F::kTap, 8, 16}},     {"Shock", 6, {F::kShock, 0.5, 0.2}},
};

template <std::size_t N>
std::int32_t FindCode(const EffectRow (&rows)[N], std::string_view name) {
  for (const EffectRow& row : rows) {
    if (row.name == name) {
      return row.code;
    }
  }
  return 0;
}

template <std::size_t N>
AppearanceEffect FindEffect(const EffectRow (&rows)[N], std::int32_t code) {
  for (const EffectRow& row : rows) {
    if (row.code == code) {
      return row.effect;
    }
  }
  // The default effect is kNone, so an unknown code leaves the node's look unchanged instead of
  // failing.
  return {};
}

// One axis of the tap: a and b pixels against the node's size on that axis.
double TapScale(double f, double a, double b, double size) {
  // u runs from 0 to 1 here. With a = 8, b = 24 and size 100 the scale starts at 0.76, is about
  // 1.01 at f = 0.33 and arrives at 1, where the next part joins without a jump.
  if (f < 0.66) {
    const double u = f * 1.5151515151515151;
    return 1.0 - b / size + (b / size) * std::sin(u * math::kPi / 2.0) + (a / size) * std::sin(u * math::kPi);
  }
  if (f < 1.0) {
    const double v = std::sin((f - 0.66) * 2.941176470588235 * math::kPi);
    return 1.0 - 0.5 * (a / size) * v;
  }
  return 1.0;
}

}  // namespace

std::int32_t ParseAppearanceEffect(std::string_view name) { return FindCode(kEnterEffects, name); }
std::int32_t ParseExitEffect(std::string_view name) { return FindCode(kExitEffects, name); }
AppearanceEffect GetEnterEffect(std::int32_t code) { return FindEffect(kEnterEffects, code); }
// The two tables number their effects differently (3 is "Tap" for Enter but "Expand" for Exit), so
// a code is valid only with the table it was parsed from.
AppearanceEffect GetExitEffect(std::int32_t code) { return FindEffect(kExitEffects, code); }

AppearanceShape ComputeAppearance(const AppearanceEffect& effect, double f, std::int32_t width, std::int32_t height,
                                  std::uint32_t seed) {
  AppearanceShape shape;
  double scale = 1.0;
  switch (effect.family) {
    case F::kNone:
      return shape;
    case F::kFade:
      shape.opacity = f;
      return shape;
    case F::kTap:
      // TapScale divides by the size, so a node without area keeps the neutral shape.
      if (width == 0 || height == 0) {
        return shape;
      }
      if (f < 0.66) {
        shape.opacity = f * 1.5151515151515151;
      }
      shape.scaleX = TapScale(f, effect.a, effect.b, width);
      shape.scaleY = TapScale(f, effect.a, effect.b, height);
      return shape;
    case F::kShock:
      if (f < 0.5) {
        shape.opacity = 2.0 * f;
        scale = 1.0 + effect.a * std::sin(2.0 * f * 2.0 * math::kPi);
      } else if (f < 1.0) {
        const double m = 2.0 * (f - 0.5);
        // The factor m * (1 - m) is 0 at both ends, so the ringing starts and dies out at scale 1.
        scale = 1.0 + effect.b * m * std::cos(4.0 * math::kPi * m) * (1.0 - m);
      }
      break;
    case F::kBound:
      if (f < 0.6) {
        const double o = f * 1.6666666666666667;
        shape.opacity = o;
        // Grows from 1 - a at o = 0 to exactly 1 at o = 1; the b term adds a bulge in between.
        scale = effect.a * std::sin(o * math::kPi / 2.0) + effect.b * std::sin(o * math::kPi) + 1.0 - effect.a;
      } else if (f < 1.0) {
        scale = 1.0 + effect.c * std::sin((f - 0.6) * 2.5 * math::kPi);
      }
      break;
    case F::kExpand:
      shape.opacity = f;
      scale = effect.a + std::sin(f * math::kPi / 2.0) * (1.0 - effect.a);
      break;
    case F::kShake: {
      shape.opacity = f;
      // The range narrows as f nears 1: with a = 12 and f = 0.5, g is 6 and k is 13, so remainders
      // 0 to 12 become shifts of -6 to 6. At f = 1 the shift is 0.
      const double g = (1.0 - f) * effect.a;
      // A curve that overshoots its end would leave no range.
      const auto k = std::max<std::int64_t>(1, static_cast<std::int64_t>(2.0 * g + 1.0));
      CRandom random;
      random.Seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(f * 1000.0 + seed)));
      const std::int64_t r1 = random.Next();
      const std::int64_t r2 = random.Next();
      shape.shiftX = static_cast<double>(r1 % k) - g;
      shape.shiftY = static_cast<double>(r2 % k) - g;
      return shape;
    }
  }
  shape.scaleX = scale;
  shape.scaleY = scale;
  return shape;
}

CTransform2D MakeAppearanceTransform(const AppearanceShape& shape, double pivotX, double pivotY) {
  // Moving the pivot to the origin first makes the scale leave it in place: with pivot 50, scale
  // 0.5 and no shift, x = 0 goes to -50, -25 and then 25.
  CPlacement2D toPivot(-pivotX, -pivotY);
  CPlacement2D placed(pivotX + shape.shiftX, pivotY + shape.shiftY, shape.opacity, shape.scaleX, shape.scaleY, 0.0);
  return ThenTransform(toPivot.GetTransform(), placed.GetTransform());
}
