/*
 * Turns a softness and a progress into the slope and offset that Coverage applies.
 */
#include "03-image/blend/MaskRule.h"

#include <algorithm>

#include "02-base/math/NumberConversion.h"

MaskRule::MaskRule(int softness, double progress) {
  const int v = std::max(softness, 1);
  k_ = 65536 / v;
  // Softness 64 at progress 1 gives k = 1024 and off = 262144, leaving even mask value 255
  // uncovered.
  off_ = SaturateToInt32((static_cast<double>(v) + 256.0) * progress * static_cast<double>(k_) - 65536.0);
}
