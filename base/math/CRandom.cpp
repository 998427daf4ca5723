/*
 * Implements the Mersenne Twister generator plus one shared instance behind RuntimeRand and
 * RuntimeSrand. Seed fills the state and marks it used up; Refill then turns the whole state into
 * the next batch in place and restarts the index.
 */
#include "base/math/CRandom.h"

namespace {

constexpr int kMiddle = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

constinit CRuntimeRandom gRuntimeRandom;

}  // namespace

void CRandom::Seed(std::uint32_t seed) {
  for (std::uint32_t& word : state_) {
    // Each word joins the high halves of two successive generator steps: seed 1 steps to 69070,
    // whose high half is 1, so the first word is 1.
    word = seed & 0xFFFF0000u;
    seed = 69069u * seed + 1u;
    word |= seed >> 16;
    seed = 69069u * seed + 1u;
  }
  index_ = kStateSize;
}

void CRandom::Refill() {
  if (index_ == kUnseeded) {
    Seed(kDefaultSeed);
  }
  auto twist = [](std::uint32_t upper, std::uint32_t lower) {
    const std::uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
  };
  int k = 0;
  for (; k < kStateSize - kMiddle; ++k) {
    state_[k] = state_[k + kMiddle] ^ twist(state_[k], state_[k + 1]);
  }
  // From here k + kMiddle would run past the end, so the index wraps to words already renewed in
  // this pass; the order matters.
  for (; k < kStateSize - 1; ++k) {
    state_[k] = state_[k + (kMiddle - kStateSize)] ^ twist(state_[k], state_[k + 1]);
  }
  state_[kStateSize - 1] = state_[kMiddle - 1] ^ twist(state_[kStateSize - 1], state_[0]);
  index_ = 0;
}

std::int32_t RuntimeRand() { return gRuntimeRandom.Next(); }

void RuntimeSrand(std::uint32_t seed) { gRuntimeRandom.Seed(seed); }
