#include "07-app/game/GameClock.h"

namespace {

constexpr std::uint32_t kStallMs = 3000;
constexpr std::uint32_t kLongStallMs = 10000;

// b - a on the wrapping clock, 0 when b lies before a.
std::uint32_t Advance(std::uint32_t from, std::uint32_t to) {
  const auto difference = static_cast<std::int32_t>(to - from);
  return difference > 0 ? static_cast<std::uint32_t>(difference) : 0;
}

}  // namespace

CGameTimeFlags& GetGameTimeFlags() {
  static CGameTimeFlags flags;
  return flags;
}

void RequestTimeReset() { GetGameTimeFlags().timeReset = true; }

std::uint32_t CGameClock::Next(std::uint32_t now, CGameTimeFlags& flags, const ChannelPosition& channelPosition) {
  std::uint32_t elapsed = Advance(last_, now);
  last_ = now;

  if (flags.soundSync) {
    const std::optional<std::uint32_t> position =
        channelPosition ? channelPosition(flags.syncChannel) : std::optional<std::uint32_t>();
    if (position) {
      const std::uint32_t advance = Advance(flags.lastSoundPosition, *position);
      flags.lastSoundPosition = *position;
      return advance;
    }
    flags.soundSync = false;
  }
  if (!flags.moviePlaying) {
    // One isolated stall counts as a frame; a second one in the very next pass counts in full.
    if (elapsed > kStallMs && !longGap_) {
      longGap_ = true;
      elapsed = kFrameMs;
    } else {
      longGap_ = false;
    }
  }
  if (elapsed > kLongStallMs) {
    elapsed = kFrameMs;
  }
  if (flags.timeReset) {
    flags.timeReset = false;
    return kFrameMs;
  }
  return elapsed;
}
