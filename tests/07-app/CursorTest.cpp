/*
 * Checks how the cursor's screen position becomes a logical one, when a resting cursor is hidden
 * and shown again, and how setting changes reach the window. Most of the work happens inside
 * app.run, which Execute calls once the application has its window, so the checks run against a
 * live window on the headless system. Messages that are sent take effect within the call, while
 * injected or posted ones wait for PumpMessages.
 */
#include <gtest/gtest.h>

#include "07-app/CursorPosition.h"
#include "07-app/IdleCursor.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "AppTestSupport.h"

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
    system.SetCursorPos(560 + 801, 300 + 401);
    // With the client area at (560, 300) and a scale of 2, the offset (801, 401) halves to (400.5,
    // 200.5), and the fraction is dropped.
    EXPECT_EQ(GetCursorPosLogical(), (ScreenPoint{400, 200}));
    window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
    system.SetCursorPos(560, 300);
    // On 1920x1200 the picture is 1600x1200 and starts at x = 160, so the cursor maps to ((560 -
    // 160) / 2, 300 / 2) = (200, 150).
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
    // The chain holds a plain pointer to this local listener, and the window lives longer than the
    // lambda, so the listener has to leave the chain before it goes out of scope.
    self.GetWindow().GetListenerChain().Remove(&idle);
  };
  EXPECT_EQ(app.Execute(), 0);
}

}  // namespace

namespace {

using namespace platform;

class IdleHidingTest : public HeadlessWindowTest {
 protected:
  // The configuration is shared by the whole process, so a changed IsHideCursor would otherwise
  // carry over into later tests.
  void TearDown() override { GetSystemConfig().Reset(); }
};

TEST_F(IdleHidingTest, TheCursorHidesAfterThreeSecondsRestingInsideTheWindow) {
  GetSystemConfig().IsHideCursor = true;
  TestApplication app;
  app.run = [&](TestApplication& self) {
    CIdleCursor idle;
    self.GetWindow().GetListenerChain().Add(0, &idle);
    const ScreenRect r = system.GetWindowRect(self.GetWindow().GetHWND());
    system.SetCursorPos(r.left + 10, r.top + 10);
    HideIdleCursor(idle, 1000);
    HideIdleCursor(idle, 1999);
    EXPECT_FALSE(idle.IsHidden());
    // 1000 + 1999 = 2999 ms is still short of the limit; this last millisecond reaches 3000 and
    // hides the cursor.
    HideIdleCursor(idle, 1);
    EXPECT_TRUE(idle.IsHidden());
    EXPECT_FALSE(self.GetWindow().IsCursorShown());
    HideIdleCursor(idle, 17);
    EXPECT_EQ(idle.GetIdleTime(), 0u) << "nothing counts while hidden";

    system.InjectMouseMove(self.GetWindow().GetHWND(), 11, 10);
    self.PumpMessages();
    EXPECT_FALSE(idle.IsHidden());
    EXPECT_TRUE(self.GetWindow().IsCursorShown());

    // Outside the window the time stands still and is kept for the next hiding.
    HideIdleCursor(idle, 2000);
    system.SetCursorPos(r.right + 5, r.top);
    HideIdleCursor(idle, 5000);
    EXPECT_EQ(idle.GetIdleTime(), 2000u);
    system.SetCursorPos(r.right - 1, r.bottom - 1);
    // The right and bottom edges are exclusive, so the cursor is on the last pixel inside, and the
    // 2000 ms kept from before plus 1000 reach the limit.
    HideIdleCursor(idle, 1000);
    EXPECT_TRUE(idle.IsHidden());

    idle.Reset();
    GetSystemConfig().IsHideCursor = false;
    // With the setting off, 5000 ms in total neither hide the cursor nor add to the idle time.
    HideIdleCursor(idle, 2500);
    HideIdleCursor(idle, 2500);
    EXPECT_FALSE(idle.IsHidden());
    EXPECT_EQ(idle.GetIdleTime(), 0u);
    self.GetWindow().GetListenerChain().Remove(&idle);
  };
  EXPECT_EQ(app.Execute(), 0);
}

TEST(ConfigChangeTest, SettingChangesReachTheCurrentApplicationsWindow) {
  ScopedHeadlessWindowSystem system;
  // Declared before the application and so destroyed after it: a failed ASSERT leaves the lambda
  // without reaching Remove, and the chain would still point here.
  MessageRecorder recorder;
  TestApplication app;
  app.run = [&](TestApplication& self) {
    self.GetWindow().GetListenerChain().Add(0, &recorder);
    SendConfigChange(kChangeHideCursor, 1);
    PostConfigChange(kChangeScreenMode, 5);
    ASSERT_EQ(recorder.Of(kMsgConfigChanged).size(), 1u) << "sent at once";
    self.PumpMessages();
    const auto changes = recorder.Of(kMsgConfigChanged);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].wParam, static_cast<WPARAM>(kChangeScreenMode));
    EXPECT_EQ(changes[1].lParam, 5);
    self.GetWindow().GetListenerChain().Remove(&recorder);
  };
  EXPECT_EQ(app.Execute(), 0);
  recorder.messages.clear();
  SendConfigChange(kChangeHideCursor, 0);
  EXPECT_TRUE(recorder.messages.empty()) << "nothing is sent without an application";
}

}  // namespace
