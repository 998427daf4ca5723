/*
 * Produces random numbers in batches: Refill rewrites the whole state array, and index_ marks the
 * next word to hand out. Fill tempers runs of words straight from that array and calls Refill
 * whenever it is used up. The vector loops must match the scalar code bit for bit, or the sequence
 * would depend on how draws are grouped. The two free functions at the end share one separate
 * generator.
 */
#include "02-base/math/CRandom.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMiddle = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

constinit CRuntimeRandom gRuntimeRandom;

}  // namespace

void CRandom::Seed(std::uint32_t seed) {
  for (std::uint32_t& word : state_) {
    // Each word joins the high halves of two successive values of the recurrence, so seeding takes
    // 1248 steps.
    word = seed & 0xFFFF0000u;
    seed = 69069u * seed + 1u;
    word |= seed >> 16;
    seed = 69069u * seed + 1u;
  }
  // Marks the batch as used up, so the next draw refills before a raw seed word can be handed out.
  index_ = kStateSize;
}

namespace {

// Four generator words at a time (GCC and Clang vector extensions; plain code where the target has no vectors).
using RandomWords = std::uint32_t __attribute__((vector_size(16)));

RandomWords LoadRandomWords(const std::uint32_t* p) {
  RandomWords v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void StoreRandomWords(std::uint32_t* p, RandomWords v) { std::memcpy(p, &v, sizeof v); }

std::uint32_t TwistRandomWord(std::uint32_t upper, std::uint32_t lower) {
  const std::uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
  return (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
}

RandomWords TwistRandomWords(RandomWords upper, RandomWords lower) {
  const RandomWords y = (upper & kUpperMask) | (lower & kLowerMask);
  // Negating the unsigned low bit gives 0 or all ones in each lane, which selects kMatrixA without
  // a branch.
  return (y >> 1) ^ (-(y & 1u) & kMatrixA);
}

}  // namespace

void CRandom::Refill() {
  if (index_ == kUnseeded) {
    Seed(kDefaultSeed);
  }
  // Word k takes the old words k and k + 1 and word k + 397, which the first part has not yet replaced and the
  // second part already has (k - 227 < k); four words at a time keep both true.
  std::uint32_t* state = state_.data();
  constexpr int kFirstPart = kStateSize - kMiddle;
  int k = 0;
  for (; k + 4 <= kFirstPart; k += 4) {
    StoreRandomWords(state + k, LoadRandomWords(state + k + kMiddle) ^
                                    TwistRandomWords(LoadRandomWords(state + k), LoadRandomWords(state + k + 1)));
  }
  for (; k < kFirstPart; ++k) {
    state[k] = state[k + kMiddle] ^ TwistRandomWord(state[k], state[k + 1]);
  }
  // Words 227 to 622 make exactly 99 groups of four, so the scalar loop below has nothing left at
  // these sizes.
  for (; k + 4 <= kStateSize - 1; k += 4) {
    StoreRandomWords(state + k, LoadRandomWords(state + k - kFirstPart) ^
                                    TwistRandomWords(LoadRandomWords(state + k), LoadRandomWords(state + k + 1)));
  }
  for (; k < kStateSize - 1; ++k) {
    state[k] = state[k - kFirstPart] ^ TwistRandomWord(state[k], state[k + 1]);
  }
  // The last word's neighbour wraps round to word 0, which must already hold its new value.
  state[kStateSize - 1] = state[kMiddle - 1] ^ TwistRandomWord(state[kStateSize - 1], state[0]);
  index_ = 0;
}

void CRandom::Fill(std::int32_t* out, std::size_t count) {
  while (count > 0) {
    if (index_ >= kStateSize) {
      Refill();
    }
    // A run stops at the end of the batch: 1000 values after seeding come as 624, then 376.
    const std::size_t n = std::min(count, static_cast<std::size_t>(kStateSize - index_));
    const std::uint32_t* from = state_.data() + index_;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      RandomWords y = LoadRandomWords(from + i);
      y ^= y >> 11;
      y ^= (y << 7) & 0x9D2C5680u;
      y ^= (y << 15) & 0xEFC60000u;
      y ^= y >> 18;
      y &= 0x7FFFFFFFu;
      std::memcpy(out + i, &y, sizeof y);
    }
    for (; i < n; ++i) {
      out[i] = Temper(from[i]);
    }
    index_ += static_cast<int>(n);
    out += n;
    count -= n;
  }
}

std::int32_t RuntimeRand() { return gRuntimeRandom.Next(); }

void RuntimeSrand(std::uint32_t seed) { gRuntimeRandom.Seed(seed); }
