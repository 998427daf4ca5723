#pragma once

#include <array>
#include <cstdint>

// Lookup tables of the blend operators, each built once on first use and read-only afterwards.

// Dissolve noise: byte i is the low byte of the i-th value of the C run-time rand sequence (CRuntimeRandom) from its
// unseeded initial state. The sequence is fixed, so the dissolve pattern is the same on every machine and in every
// run, and pictures drawn with it can be compared byte for byte.
inline constexpr int kDissolveNoiseSize = 65536;
using DissolveNoiseTable = std::array<std::uint8_t, kDissolveNoiseSize>;
const DissolveNoiseTable& GetDissolveNoiseTable();

// SoftLight powers: entry [d][j] = trunc(255 * (d / 255) ^ (j / 255)), d = 0..255, j = 0..511.
inline constexpr int kSoftLightColumns = 512;
using SoftLightPowerTable = std::array<std::array<std::uint8_t, kSoftLightColumns>, 256>;
const SoftLightPowerTable& GetSoftLightPowerTable();

// Builds both tables (the start-up step that builds the operator sets calls it).
void InitBlendTables();

// The noise entry of a destination pixel. The table is indexed by the low 16 bits of the pixel's byte offset from
// the current origin (the first pixel of the buffer being drawn), so a given pixel of a given buffer always gets the
// same entry, wherever the buffer lies in memory, and consecutive pixels use every fourth entry.
std::uint8_t DissolveNoiseAt(const std::uint32_t* pixel);

// Makes the buffer starting at origin the reference of DissolveNoiseAt for as long as it lives; the previous origin
// comes back afterwards. Every drawing loop that hands destination pixels to operators sets one.
class ScopedDissolveOrigin {
 public:
  explicit ScopedDissolveOrigin(const std::uint32_t* origin);
  ~ScopedDissolveOrigin();
  ScopedDissolveOrigin(const ScopedDissolveOrigin&) = delete;
  ScopedDissolveOrigin& operator=(const ScopedDissolveOrigin&) = delete;

 private:
  const std::uint32_t* previous_;
};
