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

// One named transition: the name scripts write, its function, how it redraws, and how far it can draw outside the
// drawn area (null: it stays inside).
struct CTransitionEntry {
  std::string_view name;
  TransitionFunc function;
  TransitionRedraw redraw;
  TransitionExtentFunction extent;
  // Keeps drawing at x = 1 (the turns, stretches, shakes, waves and Mosaic); the others draw nothing then.
  bool drawsAtEnd;
};

// The 79 transitions in their table order.
std::span<const CTransitionEntry> GetTransitions();
// The function of the name (exact, case-sensitive), or null.
TransitionFunc FindTransition(std::string_view name);
// The redraw class of a function: kOnChange for any function that is not in the table.
TransitionRedraw GetTransitionRedrawClass(TransitionFunc function);
// The extent function of a transition function, or null.
TransitionExtentFunction GetTransitionExtentFunc(TransitionFunc function);
