#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/ScreenModes.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

constexpr const char* kPlacementChild = "MQ_WINDOW_PLACEMENT_DESKTOP_CHILD";

// The window's inside once it stays: the window manager frames the window and then places it.
XTestInput::Geometry SettledGeometry(XTestInput& p, GameHands& hands, XTestInput::WindowId game) {
  XTestInput::Geometry last = p.GetGeometry(game);
  WaitUntil([&] {
    hands.OnGame([](CGameApplication&) {});
    const XTestInput::Geometry now = p.GetGeometry(game);
    return std::exchange(last, now) == now && now.width > 0;
  });
  return last;
}

// Waits until the window's inside is the expected one (the window manager places it after the game asked).
bool PlacedAt(XTestInput& p, XTestInput::WindowId game, const XTestInput::Geometry& expected,
              XTestInput::Geometry& seen) {
  const bool placed = WaitUntil([&] { return (seen = p.GetGeometry(game)) == expected; });
  return placed;
}

// Several starts on a desktop with a window manager: the window opens where it was left (PosX, PosY its top-left,
// the frame's corner, with the inside below and right of it), and comes back there from the maximise box's full
// screen, the virtual full screen and the full screen at a resolution.
void RunPlacementChild() {
  unsetenv("SDL_VIDEODRIVER");
  ScopedUserEnvironment user;
  TempFolder folder;
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << "jwm runs (scripts/setup-deps installs it) " << manager.Output();
  folder.Write("bin/UserData/Config.ini",
               "PosX\t= 60\r\nPosY\t= 40\r\nWidth\t= 640\r\nHeight\t= 480\r\nFullMode\t= 5\r\n"
               "IsValidExitDialog\t= false\r\n");

  XTestInput::Geometry first;
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    GameHands hands;
    XTestInput::Geometry shown;
    EXPECT_EQ(PlayTheGame(folder, hands,
                          [&](XTestInput& p, XTestInput::WindowId game) {
                            shown = SettledGeometry(p, hands, game);
                            hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
                          }),
              0);
    const std::string config = folder.Read("bin/UserData/Config.ini");
    EXPECT_EQ(SettingOf(config, "PosX"), "60") << config;
    EXPECT_EQ(SettingOf(config, "PosY"), "40") << config;
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    EXPECT_GE(shown.x, 60) << "the inside lies in the window, right of its corner";
    EXPECT_GT(shown.y, 40) << "the inside lies in the window, below its title bar";
    if (start == 1) {
      first = shown;
    } else {
      EXPECT_EQ(shown, first) << "the window opens where it was left";
    }
  }

  GameHands hands;
  const int result = PlayTheGame(folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    const XTestInput::Geometry shown = SettledGeometry(p, hands, game);
    EXPECT_EQ(shown, first);
    XTestInput::Geometry seen;

    // The maximise box: the full screen chosen last (the virtual one); Alt+Enter brings the window back.
    p.AskWindowManager(game, XTestInput::WindowRequest::kMaximise);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }))
        << "the maximise box brought no full screen";
    ApplyScreenMode(hands, kScreenModeWindow);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
    EXPECT_TRUE(PlacedAt(p, game, first, seen)) << "back from the maximise box's full screen at " << seen.x << ","
                                                << seen.y << " " << seen.width << "x" << seen.height;

    for (const int mode : {kScreenModeVirtual, kScreenModeFull32}) {
      SCOPED_TRACE("screen mode " + std::to_string(mode));
      ApplyScreenMode(hands, mode);
      EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode != kDisplayModeWindow; }));
      ApplyScreenMode(hands, kScreenModeWindow);
      EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
      EXPECT_TRUE(PlacedAt(p, game, first, seen))
          << "back at " << seen.x << "," << seen.y << " " << seen.width << "x" << seen.height;
    }
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
  const std::string config = folder.Read("bin/UserData/Config.ini");
  EXPECT_EQ(SettingOf(config, "PosX"), "60") << config;
  EXPECT_EQ(SettingOf(config, "PosY"), "40") << config;
}

TEST(WindowPlacementDesktopTest, TheWindowOpensWhereItWasLeftAndComesBackThereFromEveryFullScreen) {
  RunOnXvfb("WindowPlacementDesktopTest.TheWindowOpensWhereItWasLeftAndComesBackThereFromEveryFullScreen",
            kPlacementChild, RunPlacementChild, "800x600x24");
}

}  // namespace
