#pragma once

#include <cstdint>
#include <string_view>

// The rim drawn around a balloon's body.
enum BalloonEffect : std::int32_t {
  kBalloonEffectNone = 1,
  kBalloonEffectVivide = 2,  // a one-pixel frame
  kBalloonEffectFade = 3,    // a soft glow
  kBalloonEffectShadow = 4,  // a soft drop shadow
};

// When a balloon shows its text child.
enum BalloonTextTiming : std::int32_t {
  kBalloonTextBefore = 1,  // as the balloon starts to enter
  kBalloonTextAfter = 2,   // once it has entered
  kBalloonTextNone = 3,    // never: the script shows it
};

// The id of a name (exact comparison), 0 for an unknown name.
std::int32_t BalloonEffectFromName(std::string_view name);
std::int32_t BalloonTextTimingFromName(std::string_view name);
