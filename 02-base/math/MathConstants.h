#pragma once

#include <numbers>

// Constants of the engine's geometry, in one place so that every formula rounds the same doubles.
namespace math {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
// Lengths, scales and opacities below this count as zero: the spacing of doubles at 1.0.
inline constexpr double kNearZero = 0x1p-52;

}  // namespace math
