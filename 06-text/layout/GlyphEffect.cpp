/*
 * Turns a glyph's elapsed time into its look at that moment and then into a draw matrix.
 * ComputeGlyphEffect fills a state of scale, opacity and offset, and GlyphEffectMatrix combines
 * that state with the glyph's box and place. GlyphEffectRestTime tells how long the effect still
 * runs, by the same end times. Nothing is kept between calls: the caller supplies the times and
 * the random numbers.
 */
#include "06-text/layout/GlyphEffect.h"

#include <cmath>
#include <numbers>

#include "02-base/errors/ErrorReport.h"

namespace {

constexpr int kGlyphEffectFileId = 20762;
constexpr int kEffectIdLine = 610;

CTransform2D Translation(double x, double y) {
  CTransform2D t;
  t.Translate(x, y);
  t.translationOnly = true;
  return t;
}

}  // namespace

bool ComputeGlyphEffect(std::int32_t effect, std::int64_t elapsed, std::int64_t duration, std::int32_t w,
                        std::int32_t h, std::int32_t fontSize, std::int32_t r1, std::int32_t r2,
                        CGlyphEffectState& state) {
  // Reset first, so that a false result also leaves the neutral state: full size, opaque, no
  // offset.
  state = CGlyphEffectState{};
  if (effect < 1 || effect > kGlyphEffectLast) {
    RaiseInternalError(kGlyphEffectFileId, kEffectIdLine);
  }
  if (effect == kGlyphEffectNormal || duration <= 0) {
    return false;
  }
  if (elapsed >= duration) {
    if (effect == kGlyphEffectBang && elapsed < duration + kBangShakeTime) {
      // For r1 and r2 of 0 or more the shake stays within -2..2 on both axes.
      state.dx = -((r1 % 5) - 2);
      state.dy = -((r2 % 5) - 2);
      return true;
    }
    return false;
  }
  constexpr double pi = std::numbers::pi;
  // Progress from 0 up to, but not including, 1. A glyph whose time has not come yet is held at
  // its start state, which for "Spit" is three times the size and opacity 0.
  const double p = elapsed <= 0 ? 0.0 : static_cast<double>(elapsed) / static_cast<double>(duration);
  switch (effect) {
    case 2:  // Spit
      state.scaleX = state.scaleY = 1.0 + 2.0 * std::cos(p * pi / 2.0);
      state.opacity = 1.0 - std::cos(p * pi / 2.0);
      break;
    case kGlyphEffectBang:
      state.scaleX = state.scaleY = 2.0 - p * p;
      break;
    case 4:  // Jump
      state.dy = std::trunc(-8.0 * std::sin(p * pi));
      break;
    case 5:  // Fade
      state.opacity = 1.0 - std::cos(p * pi / 2.0);
      break;
    case 6:  // Shutter
      state.scaleX = std::sin(p * pi / 2.0);
      break;
    case 7:  // Flicker
      state.scaleX = state.scaleY = 1.0 + std::sin(2.0 * pi * p);
      break;
    case 8:  // Stretch
      state.scaleX = state.scaleY = 1.0 + 0.5 * std::sin(2.0 * pi * p);
      break;
    case kGlyphEffectOffCenter: {
      state.opacity = p;
      // The range narrows as the glyph settles: at p = 0, g is 33 and f is 16, giving offsets of
      // -16..16; at p = 0.5 they are 17 and 8, giving -8..8.
      const auto g = static_cast<std::int32_t>(1.0 + std::trunc(32.0 * (1.0 - p)));
      const auto f = static_cast<std::int32_t>(std::trunc(16.0 * (1.0 - p)));
      state.dx = (r1 % g) - f;
      state.dy = (r2 % g) - f;
      break;
    }
    case 10:  // Rise
      state.opacity = std::sin(p * pi / 2.0);
      state.dy = std::trunc(h * std::cos(p * pi / 2.0));
      break;
    case 11:  // Wave
      state.dy = std::trunc(-3.0 * std::sin(2.0 * pi * p));
      break;
    case 12:  // Spring
      state.scaleX = 1.0 + 1.2 * std::sin(p * pi);
      state.dx = std::trunc(0.2 * fontSize * std::sin(p * pi));
      break;
    case 13: {  // Splash
      state.scaleX = state.scaleY = 1.0 + 0.3 * std::sin(p * pi);
      const double q = std::trunc(0.25 * fontSize * std::sin(p * pi));
      state.dx = q;
      state.dy = -q;
      break;
    }
    default:
      break;
  }
  (void)w;
  return true;
}

std::int64_t GlyphEffectRestTime(std::int32_t effect, std::int64_t elapsed, std::int64_t duration) {
  if (effect == kGlyphEffectNormal || duration <= 0) {
    return 0;
  }
  // "Bang" with a duration of 100 and 300 elapsed still has 100 + 250 - 300 = 50 left.
  const std::int64_t rest = duration + (effect == kGlyphEffectBang ? kBangShakeTime : 0) - elapsed;
  return rest > 0 ? rest : 0;
}

CTransform2D GlyphEffectMatrix(const CGlyphEffectState& state, std::int32_t left, std::int32_t top, std::int32_t w,
                               std::int32_t h) {
  const std::int32_t halfW = w / 2;
  const std::int32_t halfH = h / 2;
  CPlacement2D placement(halfW, halfH, state.opacity, state.scaleX, state.scaleY, 0.0);
  // Brings the glyph's centre to the origin, so that it is scaled about its middle; the offset
  // goes in here too and is therefore scaled with it.
  CTransform2D matrix = Translation(state.dx - halfW, state.dy - halfH);
  // A point goes through the offset first, then the placement, then to the glyph's top left.
  CTransform2D place = placement.GetTransform();
  CTransform2D result = Translation(left, top);
  result.Compose(place);
  result.Compose(matrix);
  return result;
}
