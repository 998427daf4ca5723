/*
 * Drives the window and application classes against a simulated window system, so no real screen
 * or input is needed. Most tests queue input with the Inject calls, run Pump to have it handled,
 * and then look at the window's state or at the messages that reached the recorder. Injected input
 * counts only after a pump, whereas SendMessage acts at once. The ApplicationTest cases build
 * their own system and follow Execute from setup to the destroyed window.
 */
#include <gtest/gtest.h>

#include "02-base/system/ShellServices.h"
#include "07-app/Application.h"
#include "07-app/Window.h"
#include "AppTestSupport.h"

namespace {

using namespace platform;
using MouseButton = HeadlessWindowSystem::MouseButton;

TEST_F(HeadlessWindowTest, CreateCentresTheWindowOnThePrimaryScreen) {
  // The 800x600 window is centred on a 1920x1080 screen: (1920 - 800) / 2 = 560 and (1080 - 600) /
  // 2 = 240.
  EXPECT_EQ(system.GetWindowRect(Hwnd()), (ScreenRect{560, 240, 1360, 840}));
  EXPECT_EQ(CWindow::GetCurrentDisplayMode(), kDisplayModeWindow);
  EXPECT_EQ(system.GetMenu(Hwnd()), 256) << "the window carries its class menu";

  // A second window of the same class skips registration; on a screen smaller than the window it sits at (0, 0).
  system.SetDesktop(640, 480);
  CWindow second;
  ASSERT_EQ(second.Create(GameLikeParams()), 0);
  EXPECT_EQ(system.GetWindowRect(second.GetHWND()), (ScreenRect{0, 0, 800, 600}));
}

TEST_F(HeadlessWindowTest, DuplicateMouseMovesStopAtTheWindowsOwnListener) {
  system.InjectMouseMove(Hwnd(), 10, 10);
  system.InjectMouseMove(Hwnd(), 10, 10);
  system.InjectMouseMove(Hwnd(), 11, 10);
  Pump();
  // Three moves go in and two come out: the repeated (10, 10) is dropped, so index 1 is the move
  // to x = 11.
  ASSERT_EQ(recorder.Of(WM_MOUSEMOVE).size(), 2u);
  EXPECT_EQ(XFromLParam(recorder.Of(WM_MOUSEMOVE)[1].lParam), 11);
}

TEST_F(HeadlessWindowTest, TheClickThatActivatesTheWindowIsConsumed) {
  system.InjectFocus(Hwnd(), false);
  system.InjectFocus(Hwnd(), true, true);
  // This press follows the focus gained by a click, so it is swallowed, but its release still gets
  // through. The second press arrives normally, which gives one down and one up from two presses
  // and one release.
  system.InjectMouseButton(Hwnd(), MouseButton::Left, true, 5, 5);
  system.InjectMouseButton(Hwnd(), MouseButton::Left, false, 5, 5);
  system.InjectMouseButton(Hwnd(), MouseButton::Left, true, 5, 5);
  Pump();
  EXPECT_TRUE(window.IsActive());
  EXPECT_EQ(recorder.Of(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(recorder.Of(WM_LBUTTONUP).size(), 1u);
}

TEST_F(HeadlessWindowTest, PositionsArriveInLogicalPixels) {
  system.SetDesktop(1920, 1200);  // room for a 1600x1200 client area
  ASSERT_EQ(window.SetClientSize(1600, 1200), 0);
  Pump();
  system.InjectMouseButton(Hwnd(), MouseButton::Left, true, 801, 401);
  system.InjectMouseMove(Hwnd(), -3, 1199);
  system.InjectMouseWheel(Hwnd(), 1);
  Pump();
  ASSERT_EQ(recorder.Of(WM_LBUTTONDOWN).size(), 1u);
  // The client area is twice the logical 800x600, so positions are halved: 801 gives 400, 401
  // gives 200 and 1199 gives 599. Integer division turns -3 into -1, where rounding down would
  // give -2.
  EXPECT_EQ(XFromLParam(recorder.Of(WM_LBUTTONDOWN)[0].lParam), 400);
  EXPECT_EQ(YFromLParam(recorder.Of(WM_LBUTTONDOWN)[0].lParam), 200);
  EXPECT_EQ(XFromLParam(recorder.Of(WM_MOUSEMOVE)[0].lParam), -1) << "truncated toward zero";
  EXPECT_EQ(YFromLParam(recorder.Of(WM_MOUSEMOVE)[0].lParam), 599);
  const LPARAM wheel = recorder.Of(WM_MOUSEWHEEL)[0].lParam;
  const ScreenPoint at = system.GetCursorPos();
  EXPECT_EQ(XFromLParam(wheel), at.x) << "the wheel keeps its screen position";
}

TEST_F(HeadlessWindowTest, KeyboardInputFlagFollowsTheLastInput) {
  system.InjectKey(Hwnd(), 'A', true);
  Pump();
  // True means that the keyboard was used last. A real mouse move clears it, and SetFlag(0) brings
  // it back.
  EXPECT_TRUE(window.GetFlag());
  system.InjectMouseMove(Hwnd(), 30, 30);
  Pump();
  EXPECT_FALSE(window.GetFlag());
  window.SetFlag(0);
  system.InjectMouseMove(Hwnd(), 30, 30);
  Pump();
  EXPECT_TRUE(window.GetFlag()) << "a move to the same place is no mouse input";
}

TEST_F(HeadlessWindowTest, CursorChangesAndCaptureNest) {
  window.ShowCursor(false);
  window.ShowCursor(false);
  EXPECT_FALSE(window.IsCursorShown());
  // The system keeps a counter and shows the cursor while it is zero or more. One hide takes it to
  // -1, so this show returns 0; a second hide passed on by the window would have made it -1. The
  // next line undoes the probe.
  EXPECT_EQ(system.ShowCursor(true), 0) << "two hides moved the system counter once";
  system.ShowCursor(false);
  window.ShowCursor(true);
  EXPECT_TRUE(system.IsCursorVisible());

  // Captures are counted: two calls need two releases, and the system capture is given up when the
  // count reaches zero.
  window.CaptureMouse();
  window.CaptureMouse();
  window.ReleaseMouse();
  EXPECT_EQ(system.GetCapture(), Hwnd());
  EXPECT_EQ(window.GetCaptureCount(), 1);
  window.ReleaseMouse();
  EXPECT_EQ(system.GetCapture(), nullptr);
}

TEST_F(HeadlessWindowTest, ActivationAndSizeMessagesTrackTheWindowState) {
  // The high word of WM_ACTIVATE's wParam says whether the window is minimized, so this message
  // both deactivates and minimizes it. WM_SIZE then clears the minimized state without making the
  // window active.
  system.SendMessage(Hwnd(), WM_ACTIVATE, MakeWParam(WA_INACTIVE, 1), 0);
  EXPECT_FALSE(window.IsActive());
  EXPECT_TRUE(window.IsMinimized());
  system.SendMessage(Hwnd(), WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_FALSE(window.IsMinimized());
  system.SendMessage(Hwnd(), WM_ACTIVATE, MakeWParam(WA_ACTIVE, 0), 0);
  EXPECT_TRUE(window.IsActive());
}

TEST(ApplicationTest, ExecuteRunsTheWholeLifeAndPublishesTheApplication) {
  ScopedHeadlessWindowSystem system;
  // The recorder is declared before the application so that it outlives it and can still take
  // WM_DESTROY as Execute closes the window down.
  MessageRecorder recorder;
  TestApplication app;
  bool ran = false;
  app.run = [&](TestApplication& self) {
    ran = true;
    EXPECT_EQ(GetCurrentApplication(), &self);
    EXPECT_EQ(GetCurrentWindow(), &self.GetWindow());
    EXPECT_EQ(GetMainWindowHandle(), self.GetWindow().GetHWND());
    EXPECT_TRUE(system.IsVisible(self.GetWindow().GetHWND()));
    AddMainWindowListener(&recorder, -1);
    // A refused close leaves the program running.
    self.queryCloseResult = 1;
    system.InjectCloseRequest(self.GetWindow().GetHWND());
    EXPECT_TRUE(self.PumpMessages());
    EXPECT_TRUE(system.IsWindow(self.GetWindow().GetHWND()));
    EXPECT_TRUE(recorder.Of(WM_CLOSE).empty()) << "the application consumes WM_CLOSE";
    self.queryCloseResult = 0;
    system.InjectCloseRequest(self.GetWindow().GetHWND());
    EXPECT_FALSE(self.PumpMessages());
    // An accepted close ends the message loop but leaves the window in place. Execute destroys it
    // after run returns, which is why WM_DESTROY and the quit message are checked further down.
    EXPECT_TRUE(system.IsWindow(self.GetWindow().GetHWND()));
  };
  EXPECT_EQ(app.Execute(), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(app.exits, 1);
  EXPECT_EQ(GetCurrentApplication(), nullptr);
  EXPECT_EQ(GetMainWindowHandle(), nullptr);
  WindowMessage m;
  ASSERT_TRUE(system.PeekMessage(m));
  EXPECT_EQ(m.message, WM_QUIT) << "WM_DESTROY posts the quit message";
  EXPECT_EQ(recorder.Of(WM_DESTROY).size(), 1u);
}

TEST(ApplicationTest, ExecuteStopsWhenSetupOrInitRefuse) {
  ScopedHeadlessWindowSystem system;
  TestApplication refusesSetup;
  refusesSetup.setup = [](CWindowParams&) { return 1; };
  EXPECT_EQ(refusesSetup.Execute(), 1);
  TestApplication refusesInit;
  refusesInit.initResult = 5;
  // A refusal by init gives Execute's own code, 3, and not the 5 that init returned. The exit hook
  // is skipped, and the current application is cleared again.
  EXPECT_EQ(refusesInit.Execute(), 3);
  EXPECT_EQ(refusesInit.exits, 0);
  EXPECT_EQ(GetCurrentApplication(), nullptr);
}

TEST(ApplicationTest, RectContainsPointIsHalfOpen) {
  const CRectF r{1.0, 2.0, 3.0, 4.0};
  // The left and top edges belong to the rectangle, the right and bottom ones do not, so two
  // rectangles sharing an edge never both claim a point on it.
  EXPECT_TRUE(RectContainsPoint(r, 1.0, 2.0));
  EXPECT_FALSE(RectContainsPoint(r, 3.0, 2.5));
  EXPECT_FALSE(RectContainsPoint(r, 2.0, 4.0));
}

}  // namespace
