/*
 * Finds an effect name by linear search and returns its place in the table counted from 1, which
 * leaves 0 free to mean an unknown name.
 */
#include "06-text/style/TextEffect.h"

#include <array>

#include "02-base/errors/ErrorReport.h"

namespace {

constexpr int kTextEffectFileId = 40101;

// The order fixes the ids: "Fade" at index 4 is 5. A name inserted before others would shift their
// ids.
constexpr std::array<std::string_view, 13> kEffects = {"Normal",  "Spit",    "Bang",    "Jump",      "Fade",
                                                       "Shutter", "Flicker", "Stretch", "OffCenter", "Rise",
                                                       "Wave",    "Spring",  "Splash"};

}  // namespace

std::int32_t FindTextEffect(std::string_view name) {
  for (std::size_t i = 0; i < kEffects.size(); ++i) {
    if (kEffects[i] == name) {
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return 0;
}

std::int32_t TextEffectFromName(std::string_view name) {
  const std::int32_t effect = FindTextEffect(name);
  if (effect == 0) {
    RaiseSintaxError(kTextEffectFileId, __LINE__);
  }
  return effect;
}
