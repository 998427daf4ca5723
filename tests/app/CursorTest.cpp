/*
 * Checks the mapping from screen to logical cursor positions, and how an idle-cursor listener
 * reacts to window messages. Both tests put their checks in the run callback of a TestApplication,
 * because the window they need exists there, and Execute() then has to return 0.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/CursorPosition.h"
#include "app/IdleCursor.h"

namespace {

using namespace platform;

TEST(CursorPositionTest, LogicalPositionsInEveryMode) {
  ScopedHeadlessWindowSystem system;
  system.SetDesktop(1920, 1200);
  system.SetCursorPos(700, 400);
  EXPECT_EQ(GetCursorPosLogical(), (ScreenPoint{700, 400})) << "without a window: unscaled";
  TestApplication app;
  app.run = [&](TestApplication& self) {
    CWindow& window = self.GetWindow();
    // Windowed at (560, 300) with twice the logical size.
    system.SetWindowPos(window.GetHWND(), ZOrder::Keep, 560, 300, 0, 0, SWP_NOSIZE);
    window.SetClientSize(1600, 1200);
    // Client point (801, 401) at scale 2 gives (400, 200): the odd pixel is rounded down.
    system.SetCursorPos(560 + 801, 300 + 401);
    EXPECT_EQ(GetCursorPosLogical(), (ScreenPoint{400, 200}));
    window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
    // The 800x600 picture fills 1600x1200 of the 1920x1200 desktop, leaving bars of 160 at the
    // sides: (560 - 160) / 2 = 200 and 300 / 2 = 150.
    system.SetCursorPos(560, 300);
    EXPECT_EQ(GetCursorPosLogical(), (ScreenPoint{200, 150}));
    window.SetDisplayMode(kDisplayModeWindow, 0, 0);
  };
  EXPECT_EQ(app.Execute(), 0);
}

class IdleCursorTest : public HeadlessWindowTest {};

TEST_F(IdleCursorTest, MouseActivityAndFocusLossShowTheCursorAgain) {
  TestApplication app;
  app.run = [&](TestApplication& self) {
    CIdleCursor idle;
    self.GetWindow().GetListenerChain().Add(0, &idle);
    const WindowHandle hwnd = self.GetWindow().GetHWND();
    // Hidden first, so that the check below can only pass if the deactivation shows it.
    self.GetWindow().ShowCursor(false);
    system.SendMessage(hwnd, WM_ACTIVATE, MakeWParam(WA_INACTIVE, 0), 0);
    EXPECT_TRUE(self.GetWindow().IsCursorShown()) << "deactivation shows the cursor";

    system.SendMessage(hwnd, WM_MBUTTONDOWN, 0, 0);
    EXPECT_TRUE(idle.IsMiddleButtonDown());
    system.SendMessage(hwnd, WM_MBUTTONUP, 0, 0);
    EXPECT_FALSE(idle.IsMiddleButtonDown());
    system.SendMessage(hwnd, WM_RBUTTONDOWN, 0, 0);
    EXPECT_TRUE(idle.IsRightButtonDown());
    EXPECT_EQ(system.SendMessage(hwnd, WM_MOUSEWHEEL, 0, 0), 0) << "the idle cursor consumes nothing";
    // The chain holds a pointer to this local object and the window outlives the callback, so it
    // must be taken out here.
    self.GetWindow().GetListenerChain().Remove(&idle);
  };
  EXPECT_EQ(app.Execute(), 0);
}

}  // namespace
