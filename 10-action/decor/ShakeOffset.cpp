/*
 * Draws a random shake offset, retrying when it repeats the previous one.
 */
#include "10-action/decor/ShakeOffset.h"

#include "02-base/math/CRandom.h"

std::int32_t DrawShakeOffset(std::int64_t range, std::int64_t shift, std::int32_t previous) {
  if (range < 1) {
    return 0;
  }
  std::int64_t offset = previous;
  // With range 1 each draw is -shift, so retries need a limit.
  for (int attempt = 0; attempt < 10; ++attempt) {
    offset = RuntimeRand() % range - shift;
    if (offset != previous) {
      break;
    }
  }
  return static_cast<std::int32_t>(offset);
}
