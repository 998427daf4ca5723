/*
 * Converts between slider values and places along the track. The arithmetic runs in double, so
 * differences and products of int32 values cannot overflow, and values are held to the int32 range
 * on the way back.
 */
#include "09-scene/control/SliderTrack.h"

#include <cmath>
#include <limits>

namespace {

// A double held to the int32 range (NaN gives 0).
std::int32_t ToInt32(double value) {
  // NaN is the one value unequal to itself; it has to leave before the cast, which is undefined
  // for it.
  if (!(value == value)) {
    return 0;
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t NearestMultiple(std::int32_t value, std::int32_t step) {
  // With step 10, 25 gives 30 and -25 gives -20: halves go up below zero too.
  return ToInt32(std::floor(static_cast<double>(value) / step + 0.5) * step);
}

}  // namespace

std::int32_t StepToPitch(std::int32_t value, std::int32_t pitch) {
  return NearestMultiple(value, pitch > 0 ? pitch : 1);
}

std::int32_t SnapToStep(std::int32_t value, std::int32_t snap) {
  return snap != 0 ? NearestMultiple(value, snap) : value;
}

std::int32_t ClampToRange(std::int32_t value, std::int32_t minValue, std::int32_t maxValue) {
  if (value < minValue) {
    return minValue;
  }
  return value > maxValue ? maxValue : value;
}

double HeadOffset(std::int32_t value, std::int32_t minValue, std::int32_t maxValue, std::int32_t trackLength) {
  // Value 25 in 0..100 on a track of 200 gives 200 * 25 / 100 = 50.
  return (static_cast<double>(value) - minValue) * trackLength / (static_cast<double>(maxValue) - minValue);
}

bool ValueAtTrackPoint(double p, std::int32_t minValue, std::int32_t maxValue, std::int32_t trackLength,
                       std::int32_t& value) {
  if (trackLength <= 0) {
    return false;
  }
  // Point 50 on a track of 200 over 0..100 gives 25; p is not clamped, so 250 gives 125 and the
  // caller must hold it to the range.
  value = ToInt32(std::trunc((static_cast<double>(maxValue) - minValue) * p / trackLength + minValue));
  return true;
}
