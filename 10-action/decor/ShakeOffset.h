#pragma once

#include <cstdint>

// A new shake offset: up to ten draws of RuntimeRand() mod range - shift, until one differs from the previous
// offset (the last draw stands otherwise). A range below 1 gives 0.
std::int32_t DrawShakeOffset(std::int64_t range, std::int64_t shift, std::int32_t previous);

// Adds ms to the time in the current interval; true when it reached the interval (the time is then reduced modulo
// the interval) and new offsets are due. The interval is at least 1.
inline bool AdvanceShakeInterval(std::uint32_t& timeInInterval, std::uint32_t ms, std::int32_t interval) {
  const std::uint64_t time = std::uint64_t{timeInInterval} + ms;
  timeInInterval = static_cast<std::uint32_t>(time % static_cast<std::uint64_t>(interval));
  return time >= static_cast<std::uint64_t>(interval);
}
