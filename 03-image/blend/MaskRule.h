#pragma once

#include <cstdint>

// The moving threshold of the rule-image transitions: a mask value m (0..255) is covered by
// t = (m * k - off) >> 8, with k = 65536 / softness and off = trunc((softness + 256) * progress * k - 65536).
// At progress 0 every mask value is covered (t >= 256); as progress grows toward 1 the covered part shrinks from
// the low mask values upward, through a ramp softness mask steps wide. t <= 0 means not covered, t >= 255 fully.
class MaskRule {
 public:
  // A softness below 1 counts as 1 (a hard edge).
  MaskRule(int softness, double progress);

  std::int64_t Coverage(int maskValue) const { return (maskValue * k_ - off_) >> 8; }
  std::int64_t GetK() const { return k_; }
  std::int64_t GetOffset() const { return off_; }

 private:
  std::int64_t k_;
  std::int64_t off_;
};
