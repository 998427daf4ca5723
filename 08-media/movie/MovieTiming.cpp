/*
 * Converts between times and frame counts by multiplying before dividing, so that fractional rates
 * lose nothing but the final rounding.
 */
#include "08-media/movie/MovieTiming.h"

#include <algorithm>
#include <climits>

std::int64_t MovieFrameAt(std::int64_t ms, std::int64_t numerator, std::int64_t denominator) {
  if (ms <= 0 || numerator <= 0 || denominator <= 0) {
    return 0;
  }
  // Rounds down: 1000 ms at 30000/1001 is frame 29.
  const __int128 frame = static_cast<__int128>(ms) * numerator / (static_cast<__int128>(denominator) * 1000);
  return static_cast<std::int64_t>(std::min<__int128>(frame, INT64_MAX));
}

std::optional<int> MovieFramesToMs(std::int64_t frames, std::int64_t numerator, std::int64_t denominator) {
  if (frames < 0 || numerator <= 0 || denominator <= 0) {
    return std::nullopt;
  }
  __int128 product = 0;
  // A product past 128 bits is past 64 bits after the division too.
  if (__builtin_mul_overflow(static_cast<__int128>(frames) * 1000, denominator, &product) ||
      product / numerator > INT_MAX) {
    return std::nullopt;
  }
  // 100 frames at 30000/1001 take 3336 ms, from 3336.67.
  return static_cast<int>(product / numerator);
}
