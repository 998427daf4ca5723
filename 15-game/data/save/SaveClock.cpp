#include "15-game/data/save/SaveClock.h"

#include <optional>

namespace {

constinit std::optional<std::tm> gFixedNow;

CDateTime LocalTime(std::time_t time) {
  // The save data is written on the main thread only.
  const std::tm* local = std::localtime(&time);
  return local != nullptr ? CDateTime(*local) : CDateTime();
}

}  // namespace

CDateTime GetLocalNow() { return gFixedNow ? CDateTime(*gFixedNow) : LocalTime(std::time(nullptr)); }

CDateTime GetLocalEpoch() { return LocalTime(0); }

void SetLocalNowForTest(const std::tm* now) {
  gFixedNow = now != nullptr ? std::optional<std::tm>(*now) : std::nullopt;
}
