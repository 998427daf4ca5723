/*
 * Checks where the picture and the window go in each display mode. The ScreenPlacementTest cases
 * call the placement functions directly with plain numbers; the DisplayModeTest cases drive a real
 * CWindow on the headless window system and read back its rectangle, style, menu and topmost
 * state. Injected focus changes and pending window messages take effect when Pump runs, so the
 * point at which a test pumps is part of what it checks. Tests that enter a full screen mode go
 * back to a window before they end.
 */
#include <gtest/gtest.h>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "07-app/ScreenPlacement.h"
#include "07-app/config/SystemConfig.h"
#include "AppTestSupport.h"

namespace {

using namespace platform;

// Fit takes the smaller of the two scales and Cut the larger, both centred. For 800x600 on
// 1920x1200 these are 2.0 and 2.4: Fit gives 1600x1200 at x = (1920 - 1600) / 2 = 160, Cut gives
// 1920x1440 at y = (1200 - 1440) / 2 = -120.
TEST(ScreenPlacementTest, VirtualFullScreenPlacements) {
  struct Case {
    int kind;
    int screenWidth;
    int screenHeight;
    ScreenRect expected;
  };
  const ScreenRect custom{10, 20, 110, 220};
  // Cut on 1280x1024 shows the rounding: the width 1365.33 becomes 1365, half of the excess of 85
  // is cut to 42, and the right edge is -42 + 1365 = 1323. A screen of height 0 gives an empty
  // rectangle at the middle, x = 500, rather than an error.
  const Case cases[] = {
      {kVirtualPlacementFit, 1920, 1200, {160, 0, 1760, 1200}},
      {kVirtualPlacementCut, 1920, 1200, {0, -120, 1920, 1320}},
      {kVirtualPlacementStretch, 1920, 1200, {0, 0, 1920, 1200}},
      {kVirtualPlacementNoScaling, 1920, 1200, {560, 300, 1360, 900}},
      {kVirtualPlacementCustom, 1920, 1200, custom},
      {kVirtualPlacementFit, 1280, 1024, {0, 32, 1280, 992}},
      {kVirtualPlacementCut, 1280, 1024, {-42, 0, 1323, 1024}},
      {kVirtualPlacementFit, 800, 600, {0, 0, 800, 600}},
      {kVirtualPlacementFit, 1000, 0, {500, 0, 500, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " on " << c.screenWidth << "x" << c.screenHeight);
    EXPECT_EQ(ComputeVirtualOutput(c.kind, ScreenRect{0, 0, c.screenWidth, c.screenHeight}, 800, 600, custom),
              c.expected);
  }
}

TEST(ScreenPlacementTest, AnUnknownPlacementKindIsAnInternalError) {
  ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  EXPECT_THROW(ComputeVirtualOutput(6, ScreenRect{0, 0, 800, 600}, 800, 600, ScreenRect{}), CException_Abort);
  // Stops the test here if no box was recorded, since the next lines index the first one.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  EXPECT_EQ(boxes.Boxes()[0].line, 341);
}

TEST(ScreenPlacementTest, WindowPositionsStayReachable) {
  struct Case {
    ScreenPoint saved;
    ScreenPoint expected;
  };
  const ScreenSize screen{1024, 768};
  // The window is 800x600, so at x = -700 a strip of 100 pixels still shows and the position
  // stands, while at -736 only 64 are left and it moves to 0. Past the right or bottom edge it is
  // pulled back whole, to 1024 - 800 = 224 or 768 - 600 = 168. The top edge may not leave the
  // screen at all: -20 becomes 0.
  const Case cases[] = {
      {{-5000, 100}, {0, 100}}, {{1010, 100}, {224, 100}}, {{-700, 100}, {-700, 100}}, {{-736, 100}, {0, 100}},
      {{100, -20}, {100, 0}},   {{100, 740}, {100, 168}},  {{2000, 2000}, {224, 168}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved.x << "," << c.saved.y);
    EXPECT_EQ(ClampWindowPosition(c.saved, 800, 600, screen), c.expected);
  }
  // The window is larger than the screen, where 640 - 800 would give a negative position; the top
  // left corner wins and stays at 0.
  EXPECT_EQ(ClampWindowPosition(ScreenPoint{900, 900}, 800, 600, ScreenSize{640, 480}), (ScreenPoint{0, 0}));
}

class DisplayModeTest : public HeadlessWindowTest {};

TEST_F(DisplayModeTest, FullScreenTakesTheScreenOnceForEachSize) {
  window.SetDisplayMode(kDisplayModeFullScreen, 800, 600);
  EXPECT_EQ(CWindow::GetCurrentDisplayMode(), kDisplayModeFullScreen);
  EXPECT_EQ(system.GetWindowRect(Hwnd()), (ScreenRect{0, 0, 800, 600}));
  EXPECT_EQ(system.GetStyle(Hwnd()), WS_POPUP | WS_SYSMENU);
  EXPECT_TRUE(system.IsTopmost(Hwnd()));
  const COutputTransform t = window.GetOutputTransform();
  EXPECT_EQ(t.scaleX, 1.0);
  EXPECT_EQ(t.offsetX, 0.0);

  // Moves the window without the display mode knowing, so that a second placement would show as
  // left going back to 0. SWP_NOSIZE makes the zero width and height ignored.
  system.SetWindowPos(Hwnd(), ZOrder::Keep, 5, 5, 0, 0, SWP_NOSIZE);
  window.SetDisplayMode(kDisplayModeFullScreen, 800, 600);
  EXPECT_EQ(system.GetWindowRect(Hwnd()).left, 5) << "the same mode and size is not applied again";
  window.SetDisplayMode(kDisplayModeFullScreen, 1024, 768);
  EXPECT_EQ(system.GetWindowRect(Hwnd()), (ScreenRect{0, 0, 1024, 768}));
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

TEST_F(DisplayModeTest, VirtualFullScreenPlacesThePictureOnTheDesktop) {
  system.SetDesktop(1920, 1200);
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  int w = 0, h = 0, x = 0, y = 0;
  // The size comes first and the position after it, unlike the order in a ScreenRect.
  window.GetOutputRect(w, h, x, y);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1200);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(window.GetOutputTransform().scaleX, 2.0);
  // A new placement acts at once, without setting the display mode again; the same holds for the
  // custom position and size below.
  window.SetFullVirtualMode(kVirtualPlacementCut);
  window.GetOutputRect(w, h, x, y);
  EXPECT_EQ(y, -120);
  window.SetFullVirtualMode(kVirtualPlacementCustom);
  window.SetFullVirtualPos(100, 50);
  window.SetFullVirtualSize(400, 300);
  window.GetOutputRect(w, h, x, y);
  EXPECT_EQ((ScreenRect{x, y, x + w, y + h}), (ScreenRect{100, 50, 500, 350}));
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

TEST_F(DisplayModeTest, BackToAWindowKeepsItReachable) {
  system.SetDesktop(1024, 768);
  system.SetWindowPos(Hwnd(), ZOrder::Keep, -5000, 100, 0, 0, SWP_NOSIZE);
  // Handles what the move left in the queue before the mode changes, as the position held at that
  // moment is the one to come back to.
  Pump();
  window.SetDisplayMode(kDisplayModeFullScreen, 800, 600);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
  EXPECT_EQ(system.GetWindowRect(Hwnd()), (ScreenRect{0, 100, 800, 700}));
  EXPECT_FALSE(system.IsTopmost(Hwnd()));
  EXPECT_EQ(system.GetStyle(Hwnd()), GameLikeParams().style);

  system.SetWindowPos(Hwnd(), ZOrder::Keep, 1010, 100, 0, 0, SWP_NOSIZE);
  Pump();
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  // The saved position is kept as it was, even though it is out of reach; it is only corrected on
  // the way back, to x = 1024 - 800 = 224, which puts the right edge at 1024.
  EXPECT_EQ(window.GetWindowPosition(), (ScreenPoint{1010, 100})) << "full screen reports the saved position";
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
  EXPECT_EQ(system.GetWindowRect(Hwnd()).right, 1024);
}

// With a frame around the window (a title bar and borders), the frame is what stays reachable: a window left at the
// right edge comes back with its frame's right edge on the screen's.
TEST_F(DisplayModeTest, BackToAWindowKeepsItsFrameReachable) {
  system.SetDesktop(1024, 768);
  system.SetFrameMargins(FrameMargins{5, 23, 5, 5});
  EXPECT_EQ(window.SetWindowPosition(1010, 100), 0);
  Pump();
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
  // The frame is 5 + 800 + 5 = 810 wide, so its left edge goes to 1024 - 810 = 214. The window
  // position is the corner of the frame, while GetWindowRect gives the area inside it: 214 + 5 =
  // 219 and 100 + 23 = 123, then 800x600 from there.
  EXPECT_EQ(window.GetWindowPosition(), (ScreenPoint{1024 - 810, 100}));
  EXPECT_EQ(system.GetWindowRect(Hwnd()), (ScreenRect{1024 - 805, 123, 1019, 723}));
}

TEST_F(DisplayModeTest, DeactivationInVirtualFullScreenMinimisesAndDetachesTheMenu) {
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  system.InjectFocus(Hwnd(), false);
  // The loss of the focus is handled here on its own, with no return waiting behind it, which is
  // what makes the window minimise and give up its menu.
  Pump();
  EXPECT_TRUE(system.IsIconic(Hwnd()));
  EXPECT_FALSE(system.IsTopmost(Hwnd()));
  EXPECT_EQ(system.GetMenu(Hwnd()), 0);
  system.ShowWindow(Hwnd(), SW_RESTORE);
  system.InjectFocus(Hwnd(), true);
  Pump();
  EXPECT_EQ(system.GetMenu(Hwnd()), 256);
  EXPECT_TRUE(system.IsTopmost(Hwnd()));
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

// The window went off the screen for a moment and came back (as the desktop frames it anew): the loss of the focus
// and its return wait in the queue together. The program never lost the desktop: the virtual full screen stays.
TEST_F(DisplayModeTest, AFocusThatCameBackBeforeItsLossIsTakenKeepsTheVirtualFullScreen) {
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  system.InjectFocus(Hwnd(), false);
  system.InjectFocus(Hwnd(), true);
  // Both changes are taken in one go: when the loss is handled the focus is already back, so
  // nothing is minimised. A Pump between the two injections would give the result of the test
  // before.
  Pump();
  EXPECT_FALSE(system.IsIconic(Hwnd()));
  EXPECT_TRUE(system.IsTopmost(Hwnd()));
  EXPECT_EQ(system.GetMenu(Hwnd()), 256);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

TEST_F(DisplayModeTest, MenuBandFollowsTheMenuLoop) {
  window.SetDisplayMode(kDisplayModeFullScreen, 800, 600);
  system.SendMessage(Hwnd(), WM_INITMENU, 0, 0);
  EXPECT_TRUE(window.IsMenuBandShown());
  system.SendMessage(Hwnd(), WM_ENTERMENULOOP, 0, 0);
  system.SetCursorPos(400, 300);
  // The cursor is in the middle of the 800x600 picture, and the band still stays up because the
  // menu loop has begun and not ended.
  window.UpdateMenuBand();
  EXPECT_TRUE(window.IsMenuBandShown()) << "the band stays while a menu is open";
  system.SendMessage(Hwnd(), WM_EXITMENULOOP, 0, 0);
  EXPECT_FALSE(window.IsMenuBandShown());
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
  system.SendMessage(Hwnd(), WM_INITMENU, 0, 0);
  EXPECT_FALSE(window.IsMenuBandShown()) << "no band in a window";
}

TEST_F(DisplayModeTest, ClientSizeAndScaleBuffer) {
  system.SetDesktop(1920, 1200);  // room for a 1600x1200 client area
  EXPECT_EQ(window.SetClientSize(1600, 1200), 0);
  EXPECT_EQ(window.GetClientSize(), (ScreenSize{1600, 1200}));
  EXPECT_EQ(window.GetWindowSize(), (ScreenSize{1600, 1200}));
  EXPECT_EQ(window.ResizeScaleBuffer(1600, 1200), 0) << "already that size";
  EXPECT_EQ(window.ResizeScaleBuffer(1000, 750), 1);
  // The logical size of 800x600 answers 0 even though another size was asked for just before.
  EXPECT_EQ(window.ResizeScaleBuffer(800, 600), 0);

  window.SetDisplayMode(kDisplayModeFullScreen, 800, 600);
  // The call is refused with 2, yet the size is remembered and becomes the client size once the
  // window is back.
  EXPECT_EQ(window.SetClientSize(640, 480), 2) << "no resizing in full screen";
  EXPECT_EQ(window.SetWindowPosition(3, 3), 0);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
  EXPECT_EQ(window.GetClientSize(), (ScreenSize{640, 480})) << "the stored size comes back with the window";
}

TEST_F(DisplayModeTest, LockingTheSizeRemovesTheSizingFrame) {
  GetSystemConfig().IsLockWindowSize = false;
  window.SetLockWindowSize(false);
  EXPECT_NE(system.GetStyle(Hwnd()) & WS_THICKFRAME, 0u);
  // The message carries a pointer to this structure and the window changes it in place. The same
  // structure serves both halves: it passes through unchanged while unlocked, so the locked half
  // again starts from 1234x567 and must bring it to 800x600.
  WindowPos proposed{Hwnd(), 0, 0, 1234, 567, 0};
  system.SendMessage(Hwnd(), WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_EQ(proposed.cx, 1234) << "an unlocked window may be sized";
  GetSystemConfig().IsLockWindowSize = true;
  window.SetLockWindowSize(true);
  EXPECT_EQ(system.GetStyle(Hwnd()) & WS_THICKFRAME, 0u);
  system.SendMessage(Hwnd(), WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_EQ(proposed.cx, 800);
  EXPECT_EQ(proposed.cy, 600);
}

TEST_F(DisplayModeTest, SystemMenuStates) {
  window.UpdateSystemMenu();
  EXPECT_TRUE(window.GetSystemMenuState().move);
  EXPECT_FALSE(window.GetSystemMenuState().restore);
  // UpdateSystemMenu is not called again; the change of mode refreshes the states by itself.
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  EXPECT_FALSE(window.GetSystemMenuState().move);
  EXPECT_FALSE(window.GetSystemMenuState().maximize);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

}  // namespace
