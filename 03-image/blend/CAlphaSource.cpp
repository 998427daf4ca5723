/*
 * Keeps one global vector of alpha-source sets and hands out references to the objects inside it,
 * writing a partial opacity into the chosen object first. It also holds the default row blend,
 * which sends each listed column through the alpha source and the operator.
 */
#include "03-image/blend/CAlphaSource.h"

#include <algorithm>
#include <vector>

#include "02-base/startup/CGlobalSlot.h"

namespace {

constexpr std::size_t kAlphaSourceDefaultSetCount = 4;

// Main thread only, like all drawing.
constinit CGlobalSlot<std::vector<AlphaSourceSet>> gAlphaSets;

}  // namespace

// Built with the default number of sets at start-up.
constinit const CGlobalInit kAlphaSourceSetsGlobal{"alpha-source sets",
                                                   [] {
                                                     // The slot has to be constructed first, since
                                                     // InitAlphaSourceSets reaches the vector through it.
                                                     gAlphaSets.Construct();
                                                     InitAlphaSourceSets(static_cast<int>(kAlphaSourceDefaultSetCount));
                                                   },
                                                   &DestroyGlobalSlot<gAlphaSets>};

namespace {

std::vector<AlphaSourceSet>& AlphaSourceSets() { return gAlphaSets.Get(); }

}  // namespace

void InitAlphaSourceSets(int count) {
  auto& sets = AlphaSourceSets();
  // Clearing before the resize gives every set its default opacities again; references returned by
  // GetAlphaSource earlier are no longer valid.
  sets.clear();
  sets.resize(static_cast<std::size_t>(std::max(count, 0)));
}

const CAlphaSource& GetAlphaSource(int setIndex, int opacity, bool useSourceAlpha) {
  auto& sets = AlphaSourceSets();
  if (sets.empty()) {
    sets.resize(kAlphaSourceDefaultSetCount);
  }
  // A negative index converts to a huge size_t, so at() throws for it as it does for one past the
  // end.
  AlphaSourceSet& set = sets.at(static_cast<std::size_t>(setIndex));
  if (useSourceAlpha) {
    if (opacity >= 255) {
      return set.sourceAlpha;
    }
    // With opacity 128 a source alpha of 200 becomes (200 * 129) >> 8 = 100.
    set.scaledSourceAlpha.opacity = opacity;
    return set.scaledSourceAlpha;
  }
  if (opacity >= 255) {
    return set.opaque;
  }
  set.constant.opacity = opacity;
  return set.constant;
}

void CBlendOperator::BlendColumns(std::uint32_t* dst, const std::uint32_t* src, const std::int64_t* columns,
                                  std::int64_t count, const CAlphaSource& alpha) const {
  for (std::int64_t k = 0; k < count; ++k) {
    BlendThroughAlphaSource(alpha, *this, dst + columns[k], src[columns[k]]);
  }
}
