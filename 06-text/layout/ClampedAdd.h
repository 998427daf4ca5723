#pragma once

#include <cstdint>

#include "02-base/math/NumberConversion.h"

// Layout positions and sizes come from scripts and fonts: sums are taken in 64 bits and saturated to int32.
inline std::int32_t Add(std::int64_t a, std::int64_t b) { return ClampToInt32(a + b); }
