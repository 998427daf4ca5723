/*
 * Turns effect and timing names into ids by a linear search over small constant tables.
 */
#include "06-text/balloon/BalloonSettingNames.h"

#include <array>
#include <utility>

namespace {

// N is deduced, so tables of different sizes share one search. The comparison is case-sensitive:
// "fade" gives 0.
template <std::size_t N>
std::int32_t Lookup(const std::array<std::pair<std::string_view, std::int32_t>, N>& table, std::string_view name) {
  for (const auto& [word, id] : table) {
    if (word == name) {
      return id;
    }
  }
  // No table holds id 0, so it cannot be confused with "None", which is 1 as an effect and 3 as a
  // timing.
  return 0;
}

}  // namespace

std::int32_t BalloonEffectFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 4> kEffects = {{
      {"None", kBalloonEffectNone},
      {"Vivide", kBalloonEffectVivide},
      {"Fade", kBalloonEffectFade},
      {"Shadow", kBalloonEffectShadow},
  }};
  return Lookup(kEffects, name);
}

std::int32_t BalloonTextTimingFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> kTimings = {{
      {"Before", kBalloonTextBefore},
      {"After", kBalloonTextAfter},
      {"None", kBalloonTextNone},
  }};
  return Lookup(kTimings, name);
}
