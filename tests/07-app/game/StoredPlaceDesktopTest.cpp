#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "07-app/game/ScreenModes.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

constexpr const char* kFramedPlaceChild = "MQ_STORED_PLACE_FRAMED_CHILD";

// The screen of the test's X server, and its work area: a panel takes the bottom rows.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kPanelHeight = 40;
constexpr int kWorkBottom = kScreenHeight - kPanelHeight;

// Waits until the window manager shows the window, frame and all, inside the work area with the frame's edges where
// the condition wants them; false when that did not come (the frame seen last in `frame`).
bool FramedSo(XTestInput& p, XTestInput::WindowId game, XTestInput::Geometry& frame,
              const std::function<bool(const XTestInput::Geometry&)>& wanted) {
  return WaitUntil([&] {
    frame = p.GetFramedGeometry(game);
    return frame.width > 0 && frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= kScreenWidth &&
           frame.y + frame.height <= kWorkBottom && wanted(frame);
  });
}

bool Maximisable(XTestInput& p, XTestInput::WindowId game) {
  return p.AllowsWindowAction(game, "_NET_WM_ACTION_MAXIMIZE_HORZ");
}

// A desktop with a panel along the bottom. A stored place that keeps the 640x480 inside on the screen but not the
// frame around it (title bar and borders) clear of the panel: the window opens with its frame's right edge on the
// screen's and its bottom edge on the panel's. Left at the screen's right edge, it comes back from the full screen
// with the whole frame on the screen again, where the game puts it (this window manager would move it there itself).
// The title bar offers the same boxes all along: no maximise, as the desktop has no full screen at a resolution.
void RunFramedPlaceChild() {
  unsetenv("SDL_VIDEODRIVER");
  ScopedUserEnvironment user;
  TempFolder folder;
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  XTestInput desktop;
  desktop.AddPanel(kPanelHeight);
  ASSERT_TRUE(WaitUntil([&] {
    return desktop.GetWorkArea() == XTestInput::Geometry{0, 0, kScreenWidth, kWorkBottom};
  })) << "the window manager keeps no room for the panel: the work area is "
      << Describe(desktop.GetWorkArea());
  desktop.WatchUnframedPlaces();
  folder.Write("bin/UserData/Config.ini",
               "PosX\t= 380\r\nPosY\t= 270\r\nWidth\t= 640\r\nHeight\t= 480\r\nFullMode\t= 5\r\n"
               "IsValidExitDialog\t= false\r\n");
  GameHands hands;
  const int result = PlayTheGame(folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    XTestInput::Geometry frame;
    EXPECT_TRUE(FramedSo(
        p, game, frame,
        [](const XTestInput::Geometry& f) { return f.x + f.width == kScreenWidth && f.y + f.height == kWorkBottom; }))
        << "the stored place leaves the frame at " << Describe(frame);
    // The game put the window (without the frame the window manager adds around it) with the frame there: this
    // window manager keeps a window it frames clear of panels itself.
    const std::vector<XTestInput::Geometry> first = desktop.PlacesWhenFramed(game);
    ASSERT_FALSE(first.empty()) << "the window showed without a frame";
    EXPECT_EQ(first.front().y + frame.height, kWorkBottom) << "the game put the window at " << Describe(first.front());
    EXPECT_EQ(first.front().x + frame.width, kScreenWidth) << "the game put the window at " << Describe(first.front());
    EXPECT_TRUE(p.WindowManagerRoundTrip(game, std::chrono::seconds(60)));
    EXPECT_FALSE(Maximisable(p, game)) << "the title bar offers a maximise box";

    hands.OnGame([](CGameApplication& application) { application.GetWindow().SetWindowPosition(1000, 100); });
    ApplyScreenMode(hands, kScreenModeVirtual);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }));
    ApplyScreenMode(hands, kScreenModeWindow);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
    EXPECT_TRUE(FramedSo(p, game, frame,
                         [](const XTestInput::Geometry& f) { return f.x + f.width == kScreenWidth && f.y == 100; }))
        << "back from the full screen with the frame at " << Describe(frame);
    const XTestInput::Geometry put = desktop.PlacesWhenFramed(game).back();
    EXPECT_EQ(put.x + frame.width, kScreenWidth) << "the game put the window at " << Describe(put);
    EXPECT_EQ(put.y, 100);
    EXPECT_TRUE(p.WindowManagerRoundTrip(game, std::chrono::seconds(60)));
    EXPECT_FALSE(Maximisable(p, game)) << "back from the full screen, the title bar offers a maximise box";
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
}

TEST(StoredPlaceDesktopTest, AStoredPlaceKeepsTheWholeFrameOnTheScreen) {
  RunOnXvfb("StoredPlaceDesktopTest.AStoredPlaceKeepsTheWholeFrameOnTheScreen", kFramedPlaceChild, RunFramedPlaceChild);
}

}  // namespace
