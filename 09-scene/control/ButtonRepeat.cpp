/*
 * Derives the repeats due from the total time held and hands out those that the caller's count
 * still lacks.
 */
#include "09-scene/control/ButtonRepeat.h"

int TakeDueRepeats(std::uint32_t now, std::uint32_t downTime, std::int32_t pressBegin, std::int32_t pressCycle,
                   std::int32_t& repeatCount) {
  if (pressBegin <= 0) {
    return 0;
  }
  // The clock wraps: the time held is the unsigned difference.
  const std::int64_t held = static_cast<std::uint32_t>(now - downTime);
  if (pressCycle <= 0) {
    if (held > pressBegin && repeatCount == 0) {
      repeatCount = 1;
      return 1;
    }
    return 0;
  }
  const std::int64_t sinceBegin = held - pressBegin;
  if (sinceBegin <= 0) {
    return 0;
  }
  // With begin 500 and cycle 100, a hold of 750 ms gives 250 / 100 = 2. The first repeat comes at
  // 600 ms, not at 500.
  const std::int64_t due = sinceBegin / pressCycle;
  if (due <= repeatCount) {
    return 0;
  }
  const auto missed = static_cast<int>(due - repeatCount);
  repeatCount = static_cast<std::int32_t>(due);
  return missed;
}
