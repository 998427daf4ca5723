#pragma once

#include <cstdint>

// Percent arguments (read as float percentages) reach the actions as fractions.
inline double PercentToFraction(float percent) { return static_cast<double>(percent) * 0.01; }

// Times are checked non-negative when they are read: the actions take them as unsigned milliseconds.
inline std::uint32_t Duration(std::int32_t time) { return static_cast<std::uint32_t>(time); }
