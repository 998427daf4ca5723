#pragma once

#include "02-base/math/NumberConversion.h"

// A whole-pixel position: where a second picture or a mask lies relative to the first picture's origin.
struct DrawPoint {
  int x = 0;
  int y = 0;
};

// a + b, held inside the int range: offsets come from scripts.
inline int AddOffset(int a, int b) { return SaturateToInt32(static_cast<double>(a) + b); }
inline int NegateOffset(int v) { return SaturateToInt32(-static_cast<double>(v)); }
