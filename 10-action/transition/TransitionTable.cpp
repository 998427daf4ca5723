/*
 * Holds the fixed list of transitions and answers questions about them. A name is turned into a
 * function pointer once, and that pointer then serves as the key for the redraw class, the extent
 * function and the reach. Lookups scan the table from the start and fall back to a neutral answer
 * when nothing matches. ReachOfPart uses the extent function and the reach to work out which area
 * a changed part of the picture can affect at a given progress.
 */
#include "10-action/transition/TransitionTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "10-action/transition/CTransitionContext.h"

namespace {

using namespace transitions;

// Also what GetTransitionRedrawClass answers for a function without an entry.
constexpr TransitionRedraw k1 = TransitionRedraw::kOnChange;
// DitherRandom and the Shave effects, which seed by progress, have this class; SlashH and SlashV
// seed with the seed alone and are kOnChange.
constexpr TransitionRedraw k2 = TransitionRedraw::kInBetween;
constexpr TransitionRedraw k3 = TransitionRedraw::kWhileOn;
constexpr TransitionReach kShift = TransitionReach::kWithinExtent;

// The size must be raised with each added row: a surplus row does not compile, while a missing one
// leaves an unfilled entry at the end. Rows without a sixth value leave the reach to the default
// of CTransitionEntry. An effect that draws outside the picture's w x h needs an extent function
// here, or ReachOfPart will cut its area to the picture.
constexpr std::array<CTransitionEntry, 79> kTransitions = {{
    {"TurnH", TurnH, k1, ExtentTurnH, true, TransitionReach::kAlongRows},
    {"TurnV", TurnV, k1, ExtentTurnV, true, TransitionReach::kAlongColumns},
    {"FatH", FatH, k1, ExtentFatH, true, kShift},
    {"FatV", FatV, k1, ExtentFatV, true, kShift},
    {"SlimH", SlimH, k1, ExtentSame, true, TransitionReach::kSlimH},
    {"SlimV", SlimV, k1, ExtentSame, true, TransitionReach::kSlimV},
    {"ShakeHLine", ShakeHLine, k3, ExtentShakeHLine, true, kShift},
    {"ShakeVLine", ShakeVLine, k3, ExtentShakeVLine, true, kShift},
    {"ShakeRect", ShakeRect, k3, ExtentShakeRect, true, kShift},
    {"ScratchUp", ScratchUp, k2, ExtentScratchV, false, kShift},
    {"ScratchDown", ScratchDown, k2, ExtentScratchV, false, kShift},
    {"ScratchLeft", ScratchLeft, k2, ExtentScratchH, false, kShift},
    {"ScratchRight", ScratchRight, k2, ExtentScratchH, false, kShift},
    {"TensileRight", TensileRight, k1, ExtentTensileRight, false, TransitionReach::kPullRight},
    {"TensileLeft", TensileLeft, k1, ExtentTensileLeft, false, TransitionReach::kPullLeft},
    {"TensileDown", TensileDown, k1, ExtentTensileDown, false, TransitionReach::kPullDown},
    {"TensileUp", TensileUp, k1, ExtentTensileUp, false, TransitionReach::kPullUp},
    {"Wave", Wave, k1, ExtentWave, true, kShift},
    {"WaveSmall", WaveSmall, k1, ExtentWave, true, kShift},
    {"Mosaic", Mosaic, k1, ExtentSame, true, TransitionReach::kBlocks},
    {"LinearUp", LinearUp, k1, nullptr, false},
    {"LinearDown", LinearDown, k1, nullptr, false},
    {"LinearLeft", LinearLeft, k1, nullptr, false},
    {"LinearRight", LinearRight, k1, nullptr, false},
    {"LinearTopLeft", LinearTopLeft, k1, nullptr, false},
    {"LinearTopRight", LinearTopRight, k1, nullptr, false},
    {"LinearBottomLeft", LinearBottomLeft, k1, nullptr, false},
    {"LinearBottomRight", LinearBottomRight, k1, nullptr, false},
    {"RectCenter", RectCenter, k1, nullptr, false},
    {"RectTopLeft", RectTopLeft, k1, nullptr, false},
    {"RectTopRight", RectTopRight, k1, nullptr, false},
    {"RectBottomLeft", RectBottomLeft, k1, nullptr, false},
    {"RectBottomRight", RectBottomRight, k1, nullptr, false},
    {"BoxCenter", BoxCenter, k1, nullptr, false},
    {"BoxTopLeft", BoxTopLeft, k1, nullptr, false},
    {"BoxTopRight", BoxTopRight, k1, nullptr, false},
    {"BoxBottomLeft", BoxBottomLeft, k1, nullptr, false},
    {"BoxBottomRight", BoxBottomRight, k1, nullptr, false},
    {"CircleTop", CircleTop, k1, nullptr, false},
    {"CircleBottom", CircleBottom, k1, nullptr, false},
    {"CircleLeft", CircleLeft, k1, nullptr, false},
    {"CircleRight", CircleRight, k1, nullptr, false},
    {"CircleCenter", CircleCenter, k1, nullptr, false},
    {"HoleTop", HoleTop, k1, nullptr, false},
    {"HoleBottom", HoleBottom, k1, nullptr, false},
    {"HoleLeft", HoleLeft, k1, nullptr, false},
    {"HoleRight", HoleRight, k1, nullptr, false},
    {"HoleCenter", HoleCenter, k1, nullptr, false},
    {"FanCenter", FanCenter, k1, nullptr, false},
    {"FanCenterDouble", FanCenterDouble, k1, nullptr, false},
    {"FanLeft", FanLeft, k1, nullptr, false},
    {"FanRight", FanRight, k1, nullptr, false},
    {"FanTop", FanTop, k1, nullptr, false},
    {"FanBottom", FanBottom, k1, nullptr, false},
    {"TerecoH", TerecoH, k1, nullptr, false},
    {"TerecoV", TerecoV, k1, nullptr, false},
    {"TerecoHDouble", TerecoHDouble, k1, nullptr, false},
    {"TerecoVDouble", TerecoVDouble, k1, nullptr, false},
    {"BlindLeft", BlindLeft, k1, nullptr, false},
    {"BlindRight", BlindRight, k1, nullptr, false},
    {"BlindUp", BlindUp, k1, nullptr, false},
    {"BlindDown", BlindDown, k1, nullptr, false},
    {"BlindSlant", BlindSlant, k1, nullptr, false},
    {"CurtainLeft", CurtainLeft, k1, nullptr, false},
    {"CurtainRight", CurtainRight, k1, nullptr, false},
    {"CurtainUp", CurtainUp, k1, nullptr, false},
    {"CurtainDown", CurtainDown, k1, nullptr, false},
    {"DitherRegular", DitherRegular, k1, nullptr, false},
    {"DitherRandom", DitherRandom, k2, nullptr, false},
    {"ShaveAll", ShaveAll, k2, nullptr, false},
    {"ShaveUp", ShaveUp, k2, nullptr, false},
    {"ShaveDown", ShaveDown, k2, nullptr, false},
    {"ShaveLeft", ShaveLeft, k2, nullptr, false},
    {"ShaveRight", ShaveRight, k2, nullptr, false},
    {"ShaveCircle", ShaveCircle, k2, nullptr, false},
    {"ShaveHole", ShaveHole, k2, nullptr, false},
    {"TileLeftTop", TileLeftTop, k1, nullptr, false},
    {"SlashH", SlashH, k1, nullptr, false},
    {"SlashV", SlashV, k1, nullptr, false},
}};

// Compares function addresses. Every row has a function, so a null pointer matches none and gives
// nullptr; a found entry points into the table and stays valid for the whole run.
const CTransitionEntry* FindTransitionEntry(TransitionFunc function) {
  for (const CTransitionEntry& entry : kTransitions) {
    if (entry.function == function) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

// The span views the static table, so it may be kept; the order is that of the rows.
std::span<const CTransitionEntry> GetTransitions() { return kTransitions; }

// The match is exact, upper and lower case included: "turnh" finds nothing. The caller must check
// for nullptr before calling the result.
TransitionFunc FindTransition(std::string_view name) {
  for (const CTransitionEntry& entry : kTransitions) {
    if (entry.name == name) {
      return entry.function;
    }
  }
  return nullptr;
}

TransitionRedraw GetTransitionRedrawClass(TransitionFunc function) {
  const CTransitionEntry* entry = FindTransitionEntry(function);
  return entry != nullptr ? entry->redraw : TransitionRedraw::kOnChange;
}

// Null means either no entry or an entry without an extent function; ReachOfPart treats both as
// the plain picture area.
TransitionExtentFunction GetTransitionExtentFunc(TransitionFunc function) {
  const CTransitionEntry* entry = FindTransitionEntry(function);
  return entry != nullptr ? entry->extent : nullptr;
}

// With the fallback kInPlace, ReachOfPart hands the part back unchanged.
TransitionReach GetTransitionReach(TransitionFunc function) {
  const CTransitionEntry* entry = FindTransitionEntry(function);
  return entry != nullptr ? entry->reach : TransitionReach::kInPlace;
}

// Grows the part on each side by what the reach allows, then cuts it to the extent. For
// kWithinExtent with w = 100, h = 50 and an extent of (-10, 0, 120, 50), the growth is 11, 1, 21
// and 1, so the part (20, 10, 30, 20) becomes (9, 9, 51, 21).
CRect ReachOfPart(TransitionReach reach, TransitionExtentFunction extent, const CRect& part, int w, int h, double p) {
  CRect area{0, 0, w, h};
  if (extent != nullptr) {
    // Changes the area in place, so it has to run before the switch, which reads the area's sides.
    extent(area, w, h, p);
  }
  // Far enough to meet any side of the extent.
  constexpr std::int64_t kFar = std::int64_t{1} << 40;
  // How far the part grows on each side, a pixel of rounding included.
  std::int64_t left = 1;
  std::int64_t top = 1;
  std::int64_t right = 1;
  std::int64_t bottom = 1;
  switch (reach) {
    case TransitionReach::kInPlace:
      // The only case that skips both the pixel of rounding and the cut to the extent.
      return part;
    case TransitionReach::kWithinExtent:
      // An extent smaller than the picture must not shrink the part, hence the 0. Widening before
      // the negation keeps the lowest int from overflowing.
      left += std::max<std::int64_t>(0, -std::int64_t{area.left});
      top += std::max<std::int64_t>(0, -std::int64_t{area.top});
      right += std::max<std::int64_t>(0, std::int64_t{area.right} - w);
      bottom += std::max<std::int64_t>(0, std::int64_t{area.bottom} - h);
      break;
    case TransitionReach::kSlimH:
      // Rounded up so that half a pixel still counts: w = 101 and p = 0.5 give 25.25, so 26, and
      // 27 with the rounding pixel.
      left = right = 1 + static_cast<std::int64_t>(std::ceil(w * p * 0.5));
      break;
    case TransitionReach::kSlimV:
      top = bottom = 1 + static_cast<std::int64_t>(std::ceil(h * p * 0.5));
      break;
    case TransitionReach::kAlongRows:
      // The part becomes as wide as the extent; its height grows by just the one pixel above and
      // below.
      left = right = kFar;
      break;
    case TransitionReach::kAlongColumns:
      top = bottom = kFar;
      break;
    case TransitionReach::kPullLeft:
      // For the four pulls one side opens up to the extent, and the other three keep their single
      // pixel.
      left = kFar;
      break;
    case TransitionReach::kPullRight:
      right = kFar;
      break;
    case TransitionReach::kPullUp:
      top = kFar;
      break;
    case TransitionReach::kPullDown:
      bottom = kFar;
      break;
    // The growth is a whole block plus one pixel, since the pixel that gives the colour may lie at
    // the far side of its block: p = 0.5 makes blocks of 33 and a growth of 34. It replaces the
    // starting 1 rather than adding to it.
    case TransitionReach::kBlocks:
      // Blocks of 2 + trunc(62 p) pixels take the colour of a pixel inside them.
      left = top = right = bottom = 3 + static_cast<std::int64_t>(62.0 * p);
      break;
  }
  // The sums are 64-bit because kFar does not fit an int; the intersection with the area then
  // brings the far sides back to the extent.
  const CRect grown = MakePiece(part.left - left, part.top - top, part.right + right, part.bottom + bottom);
  CRect out;
  CRect::Intersect(grown, area, out);
  return out;
}
