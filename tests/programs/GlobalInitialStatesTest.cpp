#include <gtest/gtest.h>

#include "02-base/system/CFrameTimer.h"
#include "02-base/system/Clock.h"
#include "07-app/config/SystemConfig.h"
#include "15-game/screens/BackLogText.h"

namespace {

// A test program runs no start-up table: each global is built on its first use by the same initialiser the
// programs' rows run, so its first state here is the one the programs start with.

TEST(GlobalInitialStatesTest, FrameTimerRunsAtSixtyFramesFromTheChosenClock) {
  const std::uint32_t before = GetTimeMs();
  const CFrameTimer& timer = GetMainFrameTimer();
  const std::uint32_t after = GetTimeMs();
  EXPECT_EQ(timer.GetFps(), 60u);
  EXPECT_EQ(timer.GetInterval(), 1000.0 / 60.0);
  EXPECT_LE(timer.GetStartTime() - before, after - before);
}

TEST(GlobalInitialStatesTest, SystemSettingsHoldTheirDefaults) {
  const CSystemConfig& config = GetSystemConfig();
  EXPECT_EQ(config.Width, 800);
  EXPECT_EQ(config.Height, 600);
  EXPECT_EQ(config.PosX, -10000);
  EXPECT_EQ(config.PosY, -10000);
  EXPECT_EQ(config.BaseFPS, 60);
}

TEST(GlobalInitialStatesTest, BackLogStylesAreSysLogTextInOpaqueBlack) {
  struct Case {
    const CFontStyle& style;
    std::int32_t size;
  };
  const Case cases[] = {{backlog::PlainStyle(), 19}, {backlog::EpisodeStyle(), 24}, {backlog::SpokenStyle(), 19}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.style.face, "SysLogText");
    EXPECT_EQ(c.style.size, c.size);
    EXPECT_EQ(c.style.color, 0xFF000000u);
  }
}

}  // namespace
