#pragma once

#include <array>
#include <cstdint>

// Two tables built once per process and read-only afterwards.

// Entry i (1..256) is 65536 / i rounded down, entry 0 is 0: the pixel kernels multiply by it instead of dividing by
// an alpha value.
inline constexpr int kReciprocalTableSize = 257;
using ReciprocalTable = std::array<std::uint32_t, kReciprocalTableSize>;

// Entry i is sin(i * 2pi / 4096). One full turn is 4096 steps; the cosine of step i (0..4095) is entry i + 1024,
// so the extra quarter turn lets cosine lookups run without wrapping.
inline constexpr int kSineSteps = 4096;
inline constexpr int kSineTableSize = 5120;
using SineTable = std::array<double, kSineTableSize>;

// Builds the reciprocal table on the first call; later calls return at once. The accessors build on demand too.
void InitReciprocalTable();

const ReciprocalTable& GetReciprocalTable();
const SineTable& GetSineTable();

inline double SineOfStep(int step) { return GetSineTable()[static_cast<std::size_t>(step)]; }
inline double CosineOfStep(int step) { return GetSineTable()[static_cast<std::size_t>(step) + 1024]; }
