#include <gtest/gtest.h>

#include "07-app/game/ScreenModes.h"

namespace {

CDisplayCapabilities Caps(bool d16, bool d24, bool d32) { return CDisplayCapabilities{d16, d24, d32}; }

TEST(ScreenModesTest, TheFullScreenModeAltEnterChooses) {
  struct Case {
    int fullMode;
    int desktopDepth;
    CDisplayCapabilities caps;
    int expected;
  };
  const Case cases[] = {
      {3, 32, Caps(true, true, true), 3},  // the last one chosen wins
      {5, 32, Caps(true, true, true), 5},
      {4, 16, Caps(true, false, false), 2},  // ... unless its depth is not offered: as if none was chosen
      {3, 32, Caps(true, false, true), 4},
      {0, 32, Caps(true, true, true), 4},  // the desktop's depth
      {0, 24, Caps(true, true, true), 3},
      {0, 16, Caps(true, true, true), 2},
      {0, 32, Caps(true, true, false), 3},   // 32 not offered: 24 is the first that fits the desktop
      {0, 16, Caps(false, false, true), 4},  // nothing fits the desktop: 32, then 24
      {0, 16, Caps(false, true, false), 3},
      {0, 8, Caps(true, false, false), 2},
      {0, 32, Caps(false, false, false), 5},  // no full-screen mode at all: the virtual full screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fullMode << " " << c.desktopDepth);
    EXPECT_EQ(ChooseFullScreenMode(c.fullMode, c.desktopDepth, c.caps), c.expected);
  }
}

TEST(ScreenModesTest, StartupFallsBackToTheWindowWithoutTheDepth) {
  const CDisplayCapabilities only16 = Caps(true, false, false);
  EXPECT_EQ(StartupDisplayRequest(2, only16), (CDisplayRequest{2, 16}));
  EXPECT_EQ(StartupDisplayRequest(4, only16), (CDisplayRequest{1, 0}));
  EXPECT_EQ(StartupDisplayRequest(5, only16), (CDisplayRequest{3, 0}));
  EXPECT_EQ(StartupDisplayRequest(9, only16), (CDisplayRequest{1, 0}));

  EXPECT_EQ(ScreenModeRequest(3), (CDisplayRequest{2, 24}));
  EXPECT_EQ(ScreenModeRequest(1), (CDisplayRequest{1, 0}));
  EXPECT_EQ(ScreenModeRequest(5), (CDisplayRequest{3, 0}));
  EXPECT_FALSE(ScreenModeRequest(0).has_value());
  EXPECT_FALSE(ScreenModeRequest(-1).has_value());
}

}  // namespace
