/*
 * Scrambles and restores byte sections in place with a state that is fed by the plain bytes. Both
 * directions share KeyByte and Advance, so they step through the same states, and the section
 * functions chain two such passes.
 */
#include "15-game/data/save/ByteScrambler.h"

#include <bit>

namespace {

std::uint8_t KeyByte(std::uint32_t state, const ScramblerKey& key) {
  // With state 0x12345678 and shift 8 this is 0x12 ^ 0x56 = 0x44.
  return static_cast<std::uint8_t>((state >> 24) ^ (state >> key.shift));
}

std::uint32_t Advance(std::uint32_t state, std::uint8_t plain, const ScramblerKey& key) {
  return std::rotl(state ^ plain, static_cast<int>(key.rotate)) * key.multiplier + key.increment;
}

}  // namespace

std::uint32_t ScrambleBytes(std::span<std::uint8_t> bytes, std::uint32_t seed, const ScramblerKey& key) {
  std::uint32_t state = seed;
  for (std::uint8_t& byte : bytes) {
    const std::uint8_t plain = byte;
    byte = plain ^ KeyByte(state, key);
    state = Advance(state, plain, key);
  }
  return state;
}

std::uint32_t UnscrambleBytes(std::span<std::uint8_t> bytes, std::uint32_t seed, const ScramblerKey& key) {
  std::uint32_t state = seed;
  for (std::uint8_t& byte : bytes) {
    // The plain byte must be recovered before the state advances, because scrambling fed the plain
    // byte in as well.
    const std::uint8_t plain = byte ^ KeyByte(state, key);
    byte = plain;
    state = Advance(state, plain, key);
  }
  return state;
}

std::uint32_t ScrambleSection(std::span<std::uint8_t> bytes, const ScramblerKey& key) {
  const std::uint32_t state = ScrambleBytes(bytes, key.seed, key);
  ScrambleBytes(bytes, state, key);
  return state;
}

bool UnscrambleSection(std::span<std::uint8_t> bytes, std::uint32_t storedSeed, const ScramblerKey& key) {
  // The passes are undone in reverse order. The bytes are overwritten even when the check then
  // fails.
  UnscrambleBytes(bytes, storedSeed, key);
  return UnscrambleBytes(bytes, key.seed, key) == storedSeed;
}
