#pragma once

#include <span>
#include <string_view>

#include "03-image/effects/TransitionExtents.h"
#include "10-action/transition/TransitionFunctions.h"

// How often a Transform must redraw its node while the value stands still.
enum class TransitionRedraw : int {
  kOnChange = 1,   // only when the value changes
  kInBetween = 2,  // also every frame while 0 < value < 1 (random patterns)
  kWhileOn = 3,    // also every frame while value != 0 (shakes)
};

// Where a transition takes the pixels of its picture.
enum class TransitionReach : int {
  kInPlace,       // each pixel where the picture has it, or nowhere
  kWithinExtent,  // moved no farther than the extent grows the area: the shakes, scratches, waves and fat stretches
  kSlimH,         // toward the vertical centre line, by up to half the width times the progress
  kSlimV,         // toward the horizontal centre line likewise
  kAlongRows,     // anywhere along their row: the turns about the vertical axis
  kAlongColumns,  // anywhere along their column
  kPullLeft,      // in place or smeared out to the edge they are pulled to
  kPullRight,
  kPullUp,
  kPullDown,
  kBlocks,  // over the mosaic block whose colour they give
};

// One named transition: the name scripts write, its function, how it redraws, how far it can draw outside the
// drawn area (null: it stays inside) and where it takes the picture's pixels.
struct CTransitionEntry {
  std::string_view name;
  TransitionFunc function;
  TransitionRedraw redraw;
  TransitionExtentFunction extent;
  // Keeps drawing at x = 1 (the turns, stretches, shakes, waves and Mosaic); the others draw nothing then.
  bool drawsAtEnd;
  TransitionReach reach = TransitionReach::kInPlace;
};

// The 79 transitions in their table order.
std::span<const CTransitionEntry> GetTransitions();
// The function of the name (exact, case-sensitive), or null.
TransitionFunc FindTransition(std::string_view name);
// The redraw class of a function: kOnChange for any function that is not in the table.
TransitionRedraw GetTransitionRedrawClass(TransitionFunc function);
// The extent function of a transition function, or null.
TransitionExtentFunction GetTransitionExtentFunc(TransitionFunc function);
// Where a transition function takes the picture's pixels: kInPlace for any function that is not in the table.
TransitionReach GetTransitionReach(TransitionFunc function);
// The rectangle of the drawn area (w x h) that the pixels of `part` can reach at progress p, a pixel of rounding
// included, within the transition's extent (null: the area).
CRect ReachOfPart(TransitionReach reach, TransitionExtentFunction extent, const CRect& part, int w, int h, double p);
