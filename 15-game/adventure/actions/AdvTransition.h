#pragma once

#include <cstdint>
#include <string>

#include "05-script/CScriptCommand.h"
#include "10-action/EasingCurve.h"

// How a change of the field shows: the transition command the effect readers built (its name is the effect, its
// arguments the effect's parameters), the time in milliseconds and the easing curve.
struct CAdvTransition {
  CScriptCommand effect;
  std::int32_t time = 0;
  EasingCurve easing = easing::Linear;

  // "<command> <time> <easing name>".
  std::string Describe() const { return effect.ToSource() + " " + std::to_string(time) + " " + GetEasingName(easing); }
};

// The change at once: the command "Instant", no time, "Linear".
inline CAdvTransition InstantTransition() { return {CScriptCommand("Instant"), 0, easing::Linear}; }
