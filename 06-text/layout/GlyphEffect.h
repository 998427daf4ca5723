#pragma once

#include <cstdint>

#include "03-image/core/Transform2D.h"

// The appearance effects of typed glyphs (ids of TextEffectFromName): "Normal" 1, "Spit" 2, "Bang" 3, "Jump" 4,
// "Fade" 5, "Shutter" 6, "Flicker" 7, "Stretch" 8, "OffCenter" 9, "Rise" 10, "Wave" 11, "Spring" 12, "Splash" 13.
inline constexpr std::int32_t kGlyphEffectNormal = 1;
inline constexpr std::int32_t kGlyphEffectBang = 3;
inline constexpr std::int32_t kGlyphEffectOffCenter = 9;
inline constexpr std::int32_t kGlyphEffectLast = 13;
// "Bang" shakes its glyph this long after its effect time.
inline constexpr std::int64_t kBangShakeTime = 250;

// What an effect does to a glyph at one moment: scale about the glyph's centre, opacity, and an offset applied
// before the scale.
struct CGlyphEffectState {
  double scaleX = 1.0;
  double scaleY = 1.0;
  double opacity = 1.0;
  double dx = 0.0;
  double dy = 0.0;
};

// The state of a glyph of box w x h whose own elapsed time is `elapsed` and whose effect lasts `duration` ms;
// false when the glyph is drawn plainly (Normal, a duration of 0, or the effect over). r1 and r2 are the two random
// numbers of the shaking effects ("Bang", "OffCenter"). An id outside 1..13 is an internal error.
bool ComputeGlyphEffect(std::int32_t effect, std::int64_t elapsed, std::int64_t duration, std::int32_t w,
                        std::int32_t h, std::int32_t fontSize, std::int32_t r1, std::int32_t r2,
                        CGlyphEffectState& state);

// The time the effect still needs: duration - elapsed (250 ms more for "Bang"), 0 when that is not positive.
std::int64_t GlyphEffectRestTime(std::int32_t effect, std::int64_t elapsed, std::int64_t duration);

// The glyph's draw matrix inside its text: a translation by (dx - w/2, dy - h/2), the scale and opacity at
// (w/2, h/2), then the glyph's top left (left, top).
CTransform2D GlyphEffectMatrix(const CGlyphEffectState& state, std::int32_t left, std::int32_t top, std::int32_t w,
                               std::int32_t h);
