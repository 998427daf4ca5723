#pragma once

#include <cstdint>

// The arithmetic of a slider's value along its track. A pitch of 0 or less counts as 1, and a track of length 0
// or less gives no value, so nothing divides by zero.

// The nearest multiple of the pitch (halves round up).
std::int32_t StepToPitch(std::int32_t value, std::int32_t pitch);
// The nearest multiple of the snap step; a snap of 0 leaves the value.
std::int32_t SnapToStep(std::int32_t value, std::int32_t snap);
// Held to minValue .. maxValue (the lower end first).
std::int32_t ClampToRange(std::int32_t value, std::int32_t minValue, std::int32_t maxValue);
// The head's offset along the track for the value; the range must not be empty (maxValue > minValue).
double HeadOffset(std::int32_t value, std::int32_t minValue, std::int32_t maxValue, std::int32_t trackLength);
// The value at a point p along the track, truncated toward zero; false when the track has no length.
bool ValueAtTrackPoint(double p, std::int32_t minValue, std::int32_t maxValue, std::int32_t trackLength,
                       std::int32_t& value);
