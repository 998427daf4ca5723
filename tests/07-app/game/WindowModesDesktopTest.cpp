#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/PopupMenu.h"
#include "01-platform/WindowSystem.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/MainMenu.h"
#include "07-app/game/ScreenModes.h"
#include "support/GtkLoopProbe.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

using namespace platform;

// The screen size of the test's X server, as "WxH" of its screen argument says.
XTestInput::Geometry WholeScreen(const std::string& screen) {
  const std::size_t x = screen.find('x');
  return XTestInput::Geometry{0, 0, std::stoi(screen.substr(0, x)), std::stoi(screen.substr(x + 1))};
}

// Whether the game minimised its window or thinks it is.
bool GameMinimised(GameHands& hands) {
  std::atomic<bool> minimised{true};
  hands.OnGame([&minimised](CGameApplication& application) {
    minimised = application.GetWindow().IsMinimized() || GetWindowSystem().IsIconic(application.GetWindow().GetHWND());
  });
  return minimised;
}

constexpr const char* kStartsChild = "MQ_WINDOW_MODES_STARTS_CHILD";

// The game started in each screen mode, left alone as a player who waits for it: no focus given, no click. Once the
// start settled the window is on the screen, not minimised: the virtual full screen covers the screen; the full
// screens at a resolution, which this screen does not offer at 800x600, start as the window.
void RunStartsChild(const std::string& screen) {
  unsetenv("SDL_VIDEODRIVER");
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  for (int mode = kScreenModeWindow; mode <= kScreenModeVirtual; ++mode) {
    SCOPED_TRACE("ScreenMode " + std::to_string(mode));
    ScopedUserEnvironment user;
    TempFolder folder;
    // The game runs on without the focus: a window that went off the screen shows in the checks below, not as a
    // pass that never comes.
    folder.Write("bin/UserData/Config.ini", "ScreenMode\t= " + std::to_string(mode) + "\r\nFullMode\t= " +
                                                std::to_string(mode) + "\r\nIsAutoPause\t= false\r\n");
    GameHands hands;
    const int result = PlayTheGame(folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
      Settle(p, game, hands);
      Settle(p, game, hands);
      EXPECT_TRUE(p.IsShownNormally(game)) << "the window is not on the screen";
      EXPECT_FALSE(GameMinimised(hands));
      const GameHands::Seen seen = hands.Now();
      const XTestInput::Geometry shown = p.GetGeometry(game);
      if (mode == kScreenModeVirtual) {
        EXPECT_EQ(seen.displayMode, kDisplayModeVirtualFullScreen);
        EXPECT_EQ(shown, WholeScreen(screen)) << Describe(shown);
      } else {
        EXPECT_EQ(seen.displayMode, kDisplayModeWindow);
        EXPECT_EQ(shown.width, 800) << Describe(shown);
        EXPECT_EQ(shown.height, 600) << Describe(shown);
      }
      hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
    });
    EXPECT_EQ(result, 0);
  }
}

TEST(WindowModesDesktopTest, EveryScreenModeStartsOnTheScreenOfA1280x1024Desktop) {
  RunOnXvfb(
      "WindowModesDesktopTest.EveryScreenModeStartsOnTheScreenOfA1280x1024Desktop", kStartsChild,
      [] { RunStartsChild("1280x1024x24"); }, "1280x1024x24");
}

TEST(WindowModesDesktopTest, EveryScreenModeStartsOnTheScreenOfA1280x800Desktop) {
  RunOnXvfb(
      "WindowModesDesktopTest.EveryScreenModeStartsOnTheScreenOfA1280x800Desktop", kStartsChild,
      [] { RunStartsChild("1280x800x24"); }, "1280x800x24");
}

constexpr const char* kWaysChild = "MQ_WINDOW_MODES_WAYS_CHILD";
constexpr const char* kSettingsTitle = "詳細設定";
constexpr std::chrono::seconds kWait{30};

// Tabs through the dialog until the widget with the focus is the one wanted; false when 40 Tabs did not bring it.
bool TabTo(XTestInput& p, const std::function<bool(const GtkWindowLook&)>& wanted) {
  for (int i = 0; i < 40; ++i) {
    const std::optional<GtkWindowLook> look =
        LookAfterGtkInput<GtkWindowLook>([] { return LookAtGtkWindow(kSettingsTitle); }, kWait);
    if (look && look->active && wanted(*look)) {
      return true;
    }
    p.Tap(XTestInput::kTab);
  }
  return false;
}

// The settings dialog opened from the menu: on its first page the screen mode is chosen with the keys (Home: the
// window, the first item; End: the virtual full screen, the last) and 適用 pressed.
void ApplyInTheSettingsDialog(XTestInput& p, XTestInput::WindowId game, GameHands& hands, unsigned long key,
                              const std::string& item) {
  Menu(p, game, hands, kCmdSettings);
  const XTestInput::WindowId dialog = p.WaitForWindow(kSettingsTitle, kWait);
  ASSERT_NE(dialog, 0u) << "the settings dialog never showed";
  p.Focus(dialog);
  EXPECT_TRUE(TabTo(p, [](const GtkWindowLook& look) {
    return look.comboText == "ウィンドウ" || look.comboText == "フルスクリーン(仮想)";
  })) << "no Tab reached the screen mode";
  p.Tap(key);
  EXPECT_TRUE(TabTo(p, [&item](const GtkWindowLook& look) { return look.comboText == item; }))
      << "the key did not choose " << item;
  EXPECT_TRUE(TabTo(p, [](const GtkWindowLook& look) { return look.focusText == "適用"; })) << "no Tab reached 適用";
  p.Tap(XTestInput::kReturn);
  EXPECT_TRUE(XTestInput::WaitUntil([&] { return p.FindWindow(kSettingsTitle) == 0; }, kWait))
      << "the settings dialog stayed open";
}

// Waits until the game is in the virtual full screen and the window covers the screen; then, once everything the
// switch set off has been handled, it still does.
void CoversTheScreen(XTestInput& p, XTestInput::WindowId game, GameHands& hands, const XTestInput::Geometry& screen) {
  EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }))
      << "no full screen";
  EXPECT_TRUE(WaitUntil([&] { return p.IsShownNormally(game) && p.GetGeometry(game) == screen; }))
      << "the full screen shows at " << Describe(p.GetGeometry(game)) << (p.IsShownNormally(game) ? "" : ", hidden");
  Settle(p, game, hands);
  EXPECT_TRUE(p.IsShownNormally(game)) << "the full screen went off the screen";
  EXPECT_EQ(p.GetGeometry(game), screen) << Describe(p.GetGeometry(game));
  EXPECT_FALSE(GameMinimised(hands));
}

// Waits until the game is back in the window where it was, at the size it had, held by the window manager as a plain
// window; then, once everything the switch set off has been handled, it still is.
void BackInTheWindow(XTestInput& p, XTestInput::WindowId game, GameHands& hands, const XTestInput::Geometry& window) {
  EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeWindow; })) << "no window";
  EXPECT_TRUE(WaitUntil([&] {
    return p.IsShownNormally(game) && p.GetGeometry(game) == window && IsPlainWindow(p, game);
  })) << "the window shows at "
      << Describe(p.GetGeometry(game)) << (p.IsShownNormally(game) ? "" : ", hidden") << ", not " << Describe(window);
  Settle(p, game, hands);
  EXPECT_TRUE(p.IsShownNormally(game)) << "the window went off the screen";
  EXPECT_EQ(p.GetGeometry(game), window) << Describe(p.GetGeometry(game));
  EXPECT_FALSE(GameMinimised(hands));
}

// Each way into the full screen and out of it, on a desktop that offers no full screen at 800x600 (the virtual one
// stands for them all): Alt+Enter, the menu's entries, the settings dialog's 適用 and, once the size is free (the
// title bar offers a maximise then), the maximise box. Each ends with the window shown at its size: the full screen
// over the whole screen, the window at its place and size.
void RunWaysChild(const std::string& screenArgument) {
  GameDesktop desktop("IsValidExitDialog\t= false\r\n");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  const XTestInput::Geometry screen = WholeScreen(screenArgument);
  SetPopupMenuShownHook([] { return gMenuChoice.exchange(0); });
  GameHands hands;
  const int result = PlayTheGame(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    Settle(p, game, hands);
    const XTestInput::Geometry window = p.GetGeometry(game);
    EXPECT_EQ(window.width, 800) << Describe(window);
    EXPECT_EQ(window.height, 600) << Describe(window);
    const struct {
      const char* way;
      bool sizeFree;
      std::function<void()> into;
      std::function<void()> out;
    } kWays[] = {
        {"Alt+Enter", false, [&] { AltEnter(p, game, hands); }, [&] { AltEnter(p, game, hands); }},
        {"the menu", false, [&] { Menu(p, game, hands, kCmdVirtualFullScreen); },
         [&] { Menu(p, game, hands, kCmdWindow); }},
        {"the settings dialog", false,
         [&] { ApplyInTheSettingsDialog(p, game, hands, XTestInput::kEnd, "フルスクリーン(仮想)"); },
         [&] { ApplyInTheSettingsDialog(p, game, hands, XTestInput::kHome, "ウィンドウ"); }},
        {"the maximise box", true, [&] { p.AskWindowManager(game, XTestInput::WindowRequest::kMaximise); },
         [&] { AltEnter(p, game, hands); }},
    };
    for (const bool sizeFree : {false, true}) {
      SCOPED_TRACE(sizeFree ? "size free" : "size locked");
      // The size lock changes the frame (it offers a maximise with the size free): the window shows anew.
      hands.OnGame([sizeFree](CGameApplication&) {
        CSystemConfig edited = GetSystemConfig();
        edited.IsLockWindowSize = !sizeFree;
        ApplySystemConfig(edited);
      });
      BackInTheWindow(p, game, hands, window);
      EXPECT_EQ(p.AllowsWindowAction(game, "_NET_WM_ACTION_MAXIMIZE_HORZ"), sizeFree);
      for (const auto& way : kWays) {
        if (way.sizeFree && !sizeFree) {
          continue;
        }
        SCOPED_TRACE(way.way);
        way.into();
        CoversTheScreen(p, game, hands, screen);
        way.out();
        BackInTheWindow(p, game, hands, window);
      }
    }
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
  SetPopupMenuShownHook({});
}

TEST(WindowModesDesktopTest, EveryWayIntoAndOutOfTheFullScreenOnA1280x1024Desktop) {
  RunOnXvfb(
      "WindowModesDesktopTest.EveryWayIntoAndOutOfTheFullScreenOnA1280x1024Desktop", kWaysChild,
      [] { RunWaysChild("1280x1024x24"); }, "1280x1024x24");
}

TEST(WindowModesDesktopTest, EveryWayIntoAndOutOfTheFullScreenOnA1280x800Desktop) {
  RunOnXvfb(
      "WindowModesDesktopTest.EveryWayIntoAndOutOfTheFullScreenOnA1280x800Desktop", kWaysChild,
      [] { RunWaysChild("1280x800x24"); }, "1280x800x24");
}

constexpr const char* kEdgesChild = "MQ_WINDOW_MODES_EDGES_CHILD";

// The screen of the edge drags and the panel along its bottom, as a desktop's task bar.
constexpr int kDragScreenWidth = 1280;
constexpr int kDragScreenHeight = 1024;
constexpr int kDragPanelHeight = 40;

// A drag of the window's frame: the pointer goes down where the frame is grabbed (a side, or a corner) and moves in
// steps. Each step, the side or corner dragged follows the pointer within a few pixels, the inside stays at 4:3, and
// the sides opposite the dragged ones stay where they were.
struct Drag {
  const char* what;
  // Where the pointer grabs the frame, as fractions of its width and height (0: the left or top edge, 1: the right or
  // bottom edge), and the step it moves by.
  double atX;
  double atY;
  int stepX;
  int stepY;
};

bool At4x3(const XTestInput::Geometry& g) { return g.height == g.width * 3 / 4 || g.width == g.height * 4 / 3; }

// Plays the drag in six steps; false (a failure) at the first step the window does not follow.
bool DragTheFrame(XTestInput& p, XTestInput::WindowId game, const Drag& drag) {
  const XTestInput::Geometry frame = p.GetFramedGeometry(game);
  const XTestInput::Geometry start = p.GetGeometry(game);
  // A pixel inside the frame's outer edge, where the window manager's border takes the pointer.
  const int x0 = frame.x + static_cast<int>(drag.atX * (frame.width - 3)) + 1;
  const int y0 = frame.y + static_cast<int>(drag.atY * (frame.height - 3)) + 1;
  p.MoveTo(x0, y0);
  const std::vector<XTestInput::WindowId> before = p.TopLevelWindows();
  p.Button(XTestInput::kLeftButton, true);
  // The window manager took the drag once it shows the size it gives (a window of its own): it reads a move that
  // comes before, under the press's own grab, as one from elsewhere.
  if (!WaitUntil([&] { return p.TopLevelWindows().size() > before.size(); })) {
    ADD_FAILURE() << drag.what << ": the window manager took no drag at " << x0 << "," << y0;
    p.Button(XTestInput::kLeftButton, false);
    return false;
  }
  bool followed = true;
  XTestInput::Geometry seen;
  for (int step = 1; step <= 6 && followed; ++step) {
    const int dx = drag.stepX * step;
    const int dy = drag.stepY * step;
    p.MoveTo(x0 + dx, y0 + dy);
    const auto follows = [&](const XTestInput::Geometry& g) {
      const bool left = drag.atX == 0.0, right = drag.atX == 1.0, top = drag.atY == 0.0, bottom = drag.atY == 1.0;
      const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
      // A dragged side follows the pointer, the side opposite it stays.
      const bool sides = (!left || (near(g.x, start.x + dx) && g.x + g.width == start.x + start.width)) &&
                         (!right || (near(g.x + g.width, start.x + start.width + dx) && g.x == start.x)) &&
                         (!top || (near(g.y, start.y + dy) && g.y + g.height == start.y + start.height)) &&
                         (!bottom || (near(g.y + g.height, start.y + start.height + dy) && g.y == start.y));
      // The side that follows at 4:3 moves away from the top (a side dragged) or the left (the top or the bottom).
      const bool follower = ((!left && !right) || top || bottom || g.y == start.y) &&
                            ((!top && !bottom) || left || right || g.x == start.x);
      return At4x3(g) && sides && follower;
    };
    followed = WaitUntil([&] { return follows(seen = p.GetGeometry(game)); });
    EXPECT_TRUE(followed) << drag.what << ", step " << step << ": the window is at " << Describe(seen) << ", from "
                          << Describe(start) << " with the pointer moved by " << dx << "," << dy;
  }
  p.Button(XTestInput::kLeftButton, false);
  return followed;
}

// With the size free, a player drags each side of the window and a corner with real input under the window manager.
// The window's bottom lies on a panel: a drag of the right side keeps its top where it was.
void RunEdgesChild() {
  // The stored place puts the frame's bottom on the panel.
  GameDesktop desktop("IsLockWindowSize\t= false\r\nIsValidExitDialog\t= false\r\nPosX\t= 200\r\nPosY\t= 2000\r\n");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  XTestInput panel;
  panel.AddPanel(kDragPanelHeight);
  ASSERT_TRUE(WaitUntil([&] {
    return panel.GetWorkArea() == XTestInput::Geometry{0, 0, kDragScreenWidth, kDragScreenHeight - kDragPanelHeight};
  })) << "the window manager keeps no room for the panel";
  GameHands hands;
  const int result = PlayTheGame(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    Settle(p, game, hands);
    const XTestInput::Geometry frame = p.GetFramedGeometry(game);
    EXPECT_EQ(frame.y + frame.height, kDragScreenHeight - kDragPanelHeight) << Describe(frame);
    // Steps that are no multiple of 4 or 3: the side that follows is rounded.
    const Drag kDrags[] = {
        {"the right side, inwards", 1.0, 0.5, -17, 0}, {"the bottom, upwards", 0.5, 1.0, 0, -13},
        {"the left side, inwards", 0.0, 0.5, 17, 0},   {"the top, downwards", 0.5, 0.0, 0, 13},
        {"the right side, outwards", 1.0, 0.5, 17, 0}, {"the bottom-right corner", 1.0, 1.0, -17, -13},
    };
    for (const Drag& drag : kDrags) {
      if (!DragTheFrame(p, game, drag)) {
        break;
      }
      Settle(p, game, hands);
      const XTestInput::Geometry now = p.GetGeometry(game);
      const GameHands::Seen seen = hands.Now();
      EXPECT_EQ(seen.clientWidth, now.width) << drag.what;
      EXPECT_EQ(seen.clientHeight, now.height) << drag.what;
      EXPECT_TRUE(At4x3(now)) << drag.what << ": " << Describe(now);
    }
    // A size the drags left a pixel off the exact 4:3 comes back from the full screen as it was, and stays so when
    // the game gives it again (as the settings dialog's 適用 does).
    const XTestInput::Geometry dragged = p.GetGeometry(game);
    EXPECT_NE(dragged.width * 3, dragged.height * 4) << "the drags left the exact 4:3: " << Describe(dragged);
    ApplyScreenMode(hands, kScreenModeVirtual);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }));
    ApplyScreenMode(hands, kScreenModeWindow);
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
    hands.OnGame([&dragged](CGameApplication& application) {
      application.GetWindow().SetClientSize(dragged.width, dragged.height);
    });
    Settle(p, game, hands);
    const XTestInput::Geometry back = p.GetGeometry(game);
    EXPECT_EQ(back.width, dragged.width) << Describe(back) << ", dragged to " << Describe(dragged);
    EXPECT_EQ(back.height, dragged.height) << Describe(back) << ", dragged to " << Describe(dragged);
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
}

TEST(WindowModesDesktopTest, DraggedSidesAndACornerResizeTheWindowAt4x3) {
  RunOnXvfb("WindowModesDesktopTest.DraggedSidesAndACornerResizeTheWindowAt4x3", kEdgesChild, RunEdgesChild,
            "1280x1024x24");
}

}  // namespace
