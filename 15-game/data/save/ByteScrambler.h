#pragma once

#include <cstdint>
#include <span>

// The keyed byte scrambler of the save data. Every byte is combined with a keystream byte drawn from a 32-bit state;
// after each byte the state takes the plain byte in and moves on:
//
//   key   = (state >> 24) ^ (state >> shift)            (low 8 bits)
//   out   = in ^ key
//   state = rotl(state ^ plain, rotate) * multiplier + increment
//
// The state after the last byte depends on every plain byte, so a reader that runs the inverse pass and compares
// its final state with the stored one notices any damaged byte. Each file kind has its own row of constants; they
// are format constants, not secrets.
struct ScramblerKey {
  std::uint32_t seed;
  std::uint32_t multiplier;  // odd
  std::uint32_t increment;
  unsigned shift;   // 8..23
  unsigned rotate;  // 1..31
};

// Save files ("VPPlay", "VPQuick", "VPAuto"), "VPShare.dat", "Share.dat" and "VPPass.dat".
inline constexpr ScramblerKey kPlayDataKey{0x4B5A4430u, 0x2C9277B5u, 0x6A09E667u, 13, 7};
inline constexpr ScramblerKey kShareDataKey{0x53485231u, 0x9E3779B1u, 0xBB67AE85u, 11, 9};
inline constexpr ScramblerKey kShareVariablesKey{0x53485244u, 0x85EBCA77u, 0x3C6EF372u, 15, 5};
inline constexpr ScramblerKey kPassDataKey{0x50415353u, 0xC2B2AE3Du, 0xA54FF53Au, 9, 11};

// Check markers at the start of the scrambled sections.
inline constexpr std::uint32_t kPlayDataMarker = 0x59504C50u;
inline constexpr std::uint32_t kShareDataMarker = 0x52485356u;
inline constexpr std::uint32_t kShareVariablesMarker = 0x52414853u;

// One pass in place from the seed; the state after the last byte.
std::uint32_t ScrambleBytes(std::span<std::uint8_t> bytes, std::uint32_t seed, const ScramblerKey& key);
// The inverse of ScrambleBytes with the same seed; it ends in the same state as the pass it undoes.
std::uint32_t UnscrambleBytes(std::span<std::uint8_t> bytes, std::uint32_t seed, const ScramblerKey& key);

// A section: a pass from the key's fixed seed ending in S, then a second pass from S. S is what the file stores.
std::uint32_t ScrambleSection(std::span<std::uint8_t> bytes, const ScramblerKey& key);
// Undoes ScrambleSection with the stored S: the inverse pass from S, then from the fixed seed. True when that last
// pass ends in S again, i.e. no byte was damaged.
bool UnscrambleSection(std::span<std::uint8_t> bytes, std::uint32_t storedSeed, const ScramblerKey& key);
