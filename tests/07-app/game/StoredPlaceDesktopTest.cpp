#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "07-app/game/ScreenModes.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

constexpr const char* kFramedPlaceChild = "MQ_STORED_PLACE_FRAMED_CHILD";

// The screen of the test's X server.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

std::string Describe(const XTestInput::Geometry& g) {
  return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
         std::to_string(g.height);
}

// Waits until the window manager shows the window, frame and all, on the screen with the frame's edges where the
// condition wants them; false when that did not come (the frame seen last in `frame`).
bool FramedSo(XTestInput& p, XTestInput::WindowId game, XTestInput::Geometry& frame,
              const std::function<bool(const XTestInput::Geometry&)>& wanted) {
  return WaitUntil([&] {
    frame = p.GetFramedGeometry(game);
    return frame.width > 0 && frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= kScreenWidth &&
           frame.y + frame.height <= kScreenHeight && wanted(frame);
  });
}

// A stored place that keeps the 640x480 inside on the screen but not the frame around it (title bar and borders): the
// window opens with its frame's right and bottom edges on the screen's. Left at the screen's right edge, it comes
// back from the full screen with the whole frame on the screen again.
void RunFramedPlaceChild() {
  unsetenv("SDL_VIDEODRIVER");
  ScopedUserEnvironment user;
  TempFolder folder;
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  folder.Write("bin/UserData/Config.ini",
               "PosX\t= 380\r\nPosY\t= 270\r\nWidth\t= 640\r\nHeight\t= 480\r\nFullMode\t= 5\r\n"
               "IsValidExitDialog\t= false\r\n");
  GameHands hands;
  const int result = PlayTheGame(folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    XTestInput::Geometry frame;
    EXPECT_TRUE(FramedSo(
        p, game, frame,
        [](const XTestInput::Geometry& f) { return f.x + f.width == kScreenWidth && f.y + f.height == kScreenHeight; }))
        << "the stored place leaves the frame at " << Describe(frame);

    hands.OnGame([](CGameApplication& application) { application.GetWindow().SetWindowPosition(1000, 100); });
    ApplyScreenMode(hands, kScreenModeVirtual);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }));
    ApplyScreenMode(hands, kScreenModeWindow);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
    EXPECT_TRUE(FramedSo(p, game, frame,
                         [](const XTestInput::Geometry& f) { return f.x + f.width == kScreenWidth && f.y == 100; }))
        << "back from the full screen with the frame at " << Describe(frame);
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
}

TEST(StoredPlaceDesktopTest, AStoredPlaceKeepsTheWholeFrameOnTheScreen) {
  RunOnXvfb("StoredPlaceDesktopTest.AStoredPlaceKeepsTheWholeFrameOnTheScreen", kFramedPlaceChild, RunFramedPlaceChild);
}

}  // namespace
