#include <gtest/gtest.h>

#include <map>

#include "07-app/game/GameClock.h"

namespace {

// One pass of the table: the clock's advance, the switches set before it, and the game time it gives.
struct Pass {
  std::uint32_t advance;
  std::uint32_t expected;
  bool movie = false;
  bool reset = false;
};

std::vector<std::uint32_t> RunPasses(const std::vector<Pass>& passes) {
  CGameClock clock;
  CGameTimeFlags flags;
  std::uint32_t now = 0xFFFFF000u;  // close to the wrap, which the differences must survive
  clock.Restart(now);
  std::vector<std::uint32_t> out;
  for (const Pass& pass : passes) {
    flags.moviePlaying = pass.movie;
    flags.timeReset = flags.timeReset || pass.reset;
    now += pass.advance;
    out.push_back(clock.Next(now, flags, nullptr));
  }
  return out;
}

TEST(GameClockTest, StallsCountAsOneFrameExceptASecondOneInARow) {
  const std::vector<Pass> passes = {
      {16, 16},
      {5000, 17},    // an isolated stall counts as a frame
      {5000, 5000},  // a second one in the very next pass counts in full
      {5000, 17},    // the one after that is isolated again
      {16, 16},
      {12000, 17},
      {12000, 17},            // over 10 s always counts as a frame
      {5000, 5000, true},     // while a movie plays a stall counts in full
      {12000, 17, true},      // but not over 10 s
      {40, 17, false, true},  // a time reset counts as a frame whatever the clock says
      {40, 40},
  };
  std::vector<std::uint32_t> expected;
  for (const Pass& pass : passes) {
    expected.push_back(pass.expected);
  }
  EXPECT_EQ(RunPasses(passes), expected);
}

TEST(GameClockTest, AClockThatGoesBackCountsAsNoTime) {
  CGameClock clock;
  CGameTimeFlags flags;
  clock.Restart(1000);
  EXPECT_EQ(clock.Next(900, flags, nullptr), 0u);
  EXPECT_EQ(clock.Next(950, flags, nullptr), 50u);
}

TEST(GameClockTest, ASynchronisedSoundChannelDrivesTheTimeUntilItStops) {
  CGameClock clock;
  CGameTimeFlags flags;
  flags.soundSync = true;
  flags.syncChannel = "BGM0";
  flags.timeReset = true;
  std::map<std::string, std::uint32_t> playing = {{"BGM0", 0}};
  const CGameClock::ChannelPosition position = [&](const std::string& channel) -> std::optional<std::uint32_t> {
    const auto it = playing.find(channel);
    return it != playing.end() ? std::optional<std::uint32_t>(it->second) : std::nullopt;
  };
  clock.Restart(0);
  playing["BGM0"] = 30;
  EXPECT_EQ(clock.Next(16, flags, position), 30u) << "the channel's advance, not the wall clock's";
  playing["BGM0"] = 25;
  EXPECT_EQ(clock.Next(32, flags, position), 0u) << "a position that went back advances nothing";
  playing["BGM0"] = 90;
  EXPECT_EQ(clock.Next(48, flags, position), 65u);
  EXPECT_TRUE(flags.timeReset) << "the reset waits while the sound drives the time";

  playing.clear();
  EXPECT_EQ(clock.Next(64, flags, position), 17u) << "stopped: the wall clock again, in the same pass";
  EXPECT_FALSE(flags.soundSync);
  EXPECT_FALSE(flags.timeReset);
  EXPECT_EQ(clock.Next(80, flags, position), 16u);
}

}  // namespace
