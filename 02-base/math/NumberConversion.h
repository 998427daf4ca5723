#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// Double to int conversions that data can push out of range: they truncate toward zero like a cast, but saturate
// at the ends of the range instead of being undefined, and NaN gives 0.
inline std::int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) {
    return 0;
  }
  if (v <= static_cast<double>(INT32_MIN)) {
    return INT32_MIN;
  }
  if (v >= static_cast<double>(INT32_MAX)) {
    return INT32_MAX;
  }
  return static_cast<std::int32_t>(v);
}

// A 64-bit sum of data-driven ints saturated to the int32 range.
inline std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// The nearest pixel (halves up), saturated.
inline std::int32_t RoundToPixel(double v) { return SaturateToInt32(std::floor(v + 0.5)); }

// The two's complement reinterpretations of the script's 32-bit arithmetic.
inline std::uint32_t IntBits(std::int32_t value) { return static_cast<std::uint32_t>(value); }
inline std::int32_t WrapToInt32(std::uint32_t value) { return static_cast<std::int32_t>(value); }
