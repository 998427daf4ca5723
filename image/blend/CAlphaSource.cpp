/*
 * Hands out shared alpha sources, kept in numbered sets, by opacity and by whether the image's own
 * alpha counts. From 255 up the plain variants serve.
 */
#include "image/blend/CAlphaSource.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kDefaultSetCount = 4;

// Main thread only, like all drawing.
std::vector<AlphaSourceSet>& Sets() {
  static std::vector<AlphaSourceSet> sets;
  return sets;
}

}  // namespace

void InitAlphaSourceSets(int count) {
  auto& sets = Sets();
  sets.clear();
  sets.resize(static_cast<std::size_t>(std::max(count, 0)));
}

// The result is shared, not a copy: asking the same set for constant opacity 128 and then 64
// leaves both references at 64.
const CAlphaSource& GetAlphaSource(int setIndex, int opacity, bool useSourceAlpha) {
  auto& sets = Sets();
  if (sets.empty()) {
    sets.resize(kDefaultSetCount);
  }
  AlphaSourceSet& set = sets.at(static_cast<std::size_t>(setIndex));
  if (useSourceAlpha) {
    if (opacity >= 255) {
      return set.sourceAlpha;
    }
    set.scaledSourceAlpha.opacity = opacity;
    return set.scaledSourceAlpha;
  }
  if (opacity >= 255) {
    return set.opaque;
  }
  set.constant.opacity = opacity;
  return set.constant;
}
