#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The engine's pseudo-random generator: the 32-bit Mersenne Twister MT19937 with the 1998 reference seeding.
// Objects that need randomness embed their own; a generator never seeded seeds itself with 4357 on first use.
class CRandom {
 public:
  static constexpr std::uint32_t kDefaultSeed = 4357;

  void Seed(std::uint32_t seed);
  // The next value with its top bit cleared: 0 to 2^31 - 1. Inline: the pixel transitions draw one per pixel.
  std::int32_t Next() {
    if (index_ >= kStateSize) {
      Refill();
    }
    return Temper(state_[static_cast<std::size_t>(index_++)]);
  }
  // The next count values into out, as count calls of Next give them (in runs the compiler can vectorise).
  void Fill(std::int32_t* out, std::size_t count);
  // Advances by one value without tempering it.
  void Skip() {
    if (index_ >= kStateSize) {
      Refill();
    }
    ++index_;
  }

 private:
  static constexpr int kStateSize = 624;
  static constexpr int kUnseeded = kStateSize + 1;

  void Refill();
  static std::int32_t Temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<std::int32_t>(y & 0x7FFFFFFFu);
  }

  std::array<std::uint32_t, kStateSize> state_{};
  int index_ = kUnseeded;
};

// The C run time's rand sequence that stored data relies on (the Dissolve noise table, seeds of the transitions):
// state = state * 214013 + 2531011, output bits 16 to 30 (0 to 32767), initial state 1.
class CRuntimeRandom {
 public:
  void Seed(std::uint32_t seed) { state_ = seed; }
  std::int32_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<std::int32_t>((state_ >> 16) & 0x7FFFu);
  }

 private:
  std::uint32_t state_ = 1;
};

// The program-wide run-time generator (rand and srand of the engine): main thread only.
std::int32_t RuntimeRand();
void RuntimeSrand(std::uint32_t seed);
