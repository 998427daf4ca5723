#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "01-platform/ControlDialog.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/MessageBox.h"
#include "01-platform/sdl/SdlWindowSystem.h"
#include "support/SjisLiteral.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"

namespace {

using namespace platform;

std::vector<WindowMessage>* gSeen = nullptr;
WindowSystem* gSystem = nullptr;

LRESULT Proc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (gSeen != nullptr) {
    gSeen->push_back(WindowMessage{window, message, wParam, lParam});
  }
  return gSystem->DefWindowProc(window, message, wParam, lParam);
}

// SDL's own video subsystem on its display-less "dummy" driver: windows, events and the renderer are real.
TEST(SdlWindowSystemTest, WindowEventRoundTripAndPresentation) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<WindowSystem> system = CreateSdlWindowSystem();
  ASSERT_NE(system, nullptr);
  gSystem = system.get();
  std::vector<WindowMessage> seen;
  gSeen = &seen;

  ASSERT_TRUE(system->RegisterClass(WindowClass{"SDLTEST", &Proc}));
  const WindowHandle window = system->CreateWindow("SDLTEST", "Moonquill", WS_CAPTION | WS_SYSMENU);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(system->IsVisible(window));
  system->SetWindowPos(window, ZOrder::Keep, 0, 0, 64, 48, SWP_NOMOVE);
  system->ShowWindow(window, SW_SHOW);
  EXPECT_TRUE(system->IsVisible(window));
  EXPECT_EQ(system->GetClientRect(window), (ScreenRect{0, 0, 64, 48}));
  EXPECT_GT(system->GetScreenSize().width, 0);
  EXPECT_FALSE(system->ListDisplayModes().empty());

  // The size change travels through SDL's event queue and comes back as WM_SIZE.
  WindowMessage m;
  bool sized = false;
  while (system->PeekMessage(m)) {
    system->DispatchMessage(m);
  }
  for (const WindowMessage& s : seen) {
    if (s.message == WM_SIZE && XFromLParam(s.lParam) == 64 && YFromLParam(s.lParam) == 48) {
      sized = true;
    }
  }
  EXPECT_TRUE(sized);

  std::vector<std::uint32_t> pixels(8 * 4, 0xFF336699u);
  pixels[0] = 0xFFFF0000u;
  pixels[1] = 0x0000FF00u;
  system->PresentPixels(window, 10, 5, PixelBlock{pixels.data(), 8, 4, 8});
  system->FlushPresentation();
  PresentedFrame frame;
  ASSERT_TRUE(system->ReadClientPixels(window, frame));
  ASSERT_EQ(frame.width, 64);
  EXPECT_EQ(frame.At(10, 5), 0xFFFF0000u);
  EXPECT_EQ(frame.At(17, 8), 0xFF336699u);
  EXPECT_EQ(frame.At(11, 5), 0xFF00FF00u) << "the alpha byte does not blend: the colour shows as it is";
  EXPECT_EQ(frame.At(0, 0) & 0xFFFFFFu, 0u) << "the rest of the client area starts black";

  system->DestroyWindow(window);
  EXPECT_FALSE(system->IsWindow(window));
  gSeen = nullptr;
  gSystem = nullptr;
}

// Takes every message for a while, as the main loop would: the desktop's answers to changes arrive as events.
void PumpFor(WindowSystem& system, std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  WindowMessage m;
  do {
    while (system.PeekMessage(m)) {
      system.DispatchMessage(m);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
}

// Takes messages until the condition holds, for a minute at the most (a loaded machine may take long); whether it came
// to hold.
bool PumpUntil(WindowSystem& system, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) {
      return false;
    }
    PumpFor(system, std::chrono::milliseconds(20));
  }
  return true;
}

// Done once the window took a pointer move made after everything before (the X server keeps the order): what the
// desktop sent it before has then been taken. A move with no button held is no input of the player's (InputAmong).
void TakeAllBefore(WindowSystem& system, WindowHandle window, XTestInput& x, const std::vector<WindowMessage>& seen) {
  static int moves = 0;
  const ScreenPoint to{200 + moves++ % 100, 200};
  const ScreenPoint origin = system.ClientToScreen(window, ScreenPoint{0, 0});
  x.MoveTo(origin.x + to.x, origin.y + to.y);
  EXPECT_TRUE(PumpUntil(system, [&] {
    return std::any_of(seen.begin(), seen.end(), [&](const WindowMessage& m) {
      return m.message == WM_MOUSEMOVE && m.lParam == MakeLParam(to.x, to.y);
    });
  })) << "the window took no pointer move";
}

// The windows of this process go to the desktop of its DISPLAY (the child's Xvfb), on SDL's own X11 driver.
void UseTheDesktop() {
  unsetenv("SDL_VIDEODRIVER");
  setenv("MOONQUILL_HEADLESS", "0", 1);
}

// An SDL window system with one framed window of a class of its own, whose messages reach Proc.
void StartSdlWindow(const char* className, std::unique_ptr<WindowSystem>& system, WindowHandle& window) {
  system = CreateSdlWindowSystem();
  ASSERT_NE(system, nullptr);
  gSystem = system.get();
  ASSERT_TRUE(system->RegisterClass(WindowClass{className, &Proc}));
  window = system->CreateWindow(className, "Moonquill", WS_CAPTION | WS_SYSMENU);
  ASSERT_NE(window, nullptr);
}

// The Alt of an Alt+Enter that moved the focus (or of an Alt+Tab) is held as the window gets the focus; SDL reports
// it pressed then. Its release is no lone Alt: the window menu stays closed. A press after the focus came opens it.
TEST(SdlWindowSystemTest, AltHeldAsTheFocusComesOpensNoMenu) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<WindowSystem> system;
  WindowHandle window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartSdlWindow("SDLALT", system, window));
  int menus = 0;
  system->SetKeyMenuHandler([&menus](WindowHandle, char) { ++menus; });
  for (const bool held : {true, false}) {
    menus = 0;
    ASSERT_TRUE(PushSdlFocusGained(*system, window, held));
    ASSERT_TRUE(PushSdlKeyEvent(*system, window, VK_MENU, true));
    ASSERT_TRUE(PushSdlKeyEvent(*system, window, VK_MENU, false));
    PumpFor(*system, std::chrono::milliseconds(0));
    EXPECT_EQ(menus, held ? 0 : 1) << (held ? "held from before" : "pressed in the window");
  }
  system->DestroyWindow(window);
  gSystem = nullptr;
}

constexpr const char* kDesktopChild = "MQ_SDL_DESKTOP_CHILD";

// On a bare X server (no window manager, as under xvfb-run): the window stays where the program put it when its
// renderer starts, the desktop full screen covers the screen with the picture scaled onto it, and the pointer's
// place follows jumps that no device motion reports.
void RunDesktopChild() {
  UseTheDesktop();
  std::unique_ptr<WindowSystem> system;
  WindowHandle window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartSdlWindow("SDLDESKTOP", system, window));
  ASSERT_EQ(system->GetScreenSize(), (ScreenSize{1024, 768}));

  // Placed before it is shown, as a first run centres it; the first frame starts the renderer.
  system->SetWindowPos(window, ZOrder::Keep, 112, 84, 800, 600, SWP_NOZORDER);
  system->ShowWindow(window, SW_SHOW);
  const std::vector<std::uint32_t> red(800 * 600, 0xFFFF0000u);
  const PixelBlock picture{red.data(), 800, 600, 800};
  // The SDL window scales its pictures itself: a picture it refuses would show nothing here.
  ASSERT_TRUE(system->PresentPicture(window, 800, 600, 0, 0, picture, ScreenRect{0, 0, 800, 600}, true));
  system->FlushPresentation();
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  ASSERT_NE(x.WaitForWindow("Moonquill", std::chrono::seconds(60)), 0u);
  std::vector<WindowMessage> seen;
  gSeen = &seen;
  TakeAllBefore(*system, window, x, seen);
  gSeen = nullptr;
  EXPECT_EQ(system->GetWindowRect(window), (ScreenRect{112, 84, 912, 684}));

  // The virtual full screen: the window covers the screen and the picture fills it (4:3 on a 4:3 screen).
  ASSERT_TRUE(system->EnterDesktopFullScreen(window));
  system->SetStyle(window, WS_POPUP | WS_SYSMENU);
  system->SetWindowPos(window, ZOrder::Topmost, 0, 0, 1024, 768, SWP_FRAMECHANGED);
  EXPECT_TRUE(PumpUntil(*system, [&] {
    return system->GetWindowRect(window) == ScreenRect{0, 0, 1024, 768};
  })) << "the window covers the screen";
  ASSERT_TRUE(system->PresentPicture(window, 800, 600, 0, 0, picture, ScreenRect{0, 0, 1024, 768}, true));
  system->FlushPresentation();
  const auto redToTheCorners = [] {
    PresentedFrame screen;
    if (!CaptureDesktop(screen) || screen.width != 1024 || screen.height != 768) {
      return false;
    }
    for (const ScreenPoint at :
         {ScreenPoint{0, 0}, ScreenPoint{1023, 767}, ScreenPoint{1020, 10}, ScreenPoint{5, 760}}) {
      if ((screen.At(at.x, at.y) & 0xFFFFFFu) != 0xFF0000u) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(PumpUntil(*system, redToTheCorners)) << "the picture fills the screen";

  // Pointer jumps, as a remote desktop or a script makes them from another connection to the X server.
  for (const ScreenPoint to : {ScreenPoint{300, 200}, ScreenPoint{700, 500}, ScreenPoint{20, 30}}) {
    x.Warp(to.x, to.y);
    EXPECT_TRUE(PumpUntil(*system, [&] { return system->GetCursorPos() == to; })) << to.x << "," << to.y;
  }
  system->DestroyWindow(window);
  gSystem = nullptr;
}

TEST(SdlWindowSystemDesktopTest, OnABareXServerPlacementFullScreenAndPointerFollowTheDesktop) {
  RunOnXvfb("SdlWindowSystemDesktopTest.OnABareXServerPlacementFullScreenAndPointerFollowTheDesktop", kDesktopChild,
            RunDesktopChild);
}

constexpr const char* kLegacyTitleChild = "MQ_SDL_LEGACY_TITLE_CHILD";

// A window manager or tool that reads only a window's legacy title (WM_NAME) shows the title the program gave it,
// Japanese as well as plain.
void RunLegacyTitleChild() {
  UseTheDesktop();
  std::unique_ptr<WindowSystem> system = CreateSdlWindowSystem();
  ASSERT_NE(system, nullptr);
  gSystem = system.get();
  ASSERT_TRUE(system->RegisterClass(WindowClass{"SDLTITLE", &Proc}));
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  for (const char* title : {"ヴェスプリン 体験版", "Moonquill"}) {
    const WindowHandle window = system->CreateWindow("SDLTITLE", Sjis(title), WS_CAPTION | WS_SYSMENU);
    ASSERT_NE(window, nullptr);
    system->SetWindowPos(window, ZOrder::Keep, 10, 10, 320, 240, SWP_NOZORDER);
    system->ShowWindow(window, SW_SHOW);
    const XTestInput::WindowId shown = x.WaitForWindow(title, std::chrono::seconds(60));
    ASSERT_NE(shown, 0u) << title;
    EXPECT_EQ(x.LegacyTitle(shown), title);
    system->DestroyWindow(window);
  }
  gSystem = nullptr;
}

TEST(SdlWindowSystemDesktopTest, TheLegacyTitleReadsAsTheTitle) {
  RunOnXvfb("SdlWindowSystemDesktopTest.TheLegacyTitleReadsAsTheTitle", kLegacyTitleChild, RunLegacyTitleChild);
}

constexpr const char* kInputChild = "MQ_SDL_INPUT_CHILD";

// What the window took: each message, and for a finished text the composition result it brought.
struct Taken {
  std::uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  std::string text;
};
std::vector<Taken>* gTaken = nullptr;

LRESULT TakingProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (gTaken != nullptr) {
    gTaken->push_back(Taken{message, wParam, lParam,
                            message == WM_IME_COMPOSITION ? gSystem->GetCompositionResult() : std::string()});
  }
  return gSystem->DefWindowProc(window, message, wParam, lParam);
}

// On an X server with a window manager, a player's mouse, wheel, typing, focus changes and the window manager's
// minimise, maximise, restore and close box reach the window as the Windows messages of that input, and the
// program's cursor, capture and text input switches change what the desktop does.
void RunRealInputChild() {
  UseTheDesktop();
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << "jwm runs (scripts/setup-deps installs it) " << manager.Output();
  std::unique_ptr<WindowSystem> system = CreateSdlWindowSystem();
  ASSERT_NE(system, nullptr);
  gSystem = system.get();
  ASSERT_TRUE(system->RegisterClass(WindowClass{"SDLINPUT", &TakingProc}));
  const WindowHandle window = system->CreateWindow(
      "SDLINPUT", "Moonquill", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  ASSERT_NE(window, nullptr);
  system->SetWindowPos(window, ZOrder::Keep, 100, 100, 400, 300, SWP_NOZORDER);
  system->ShowWindow(window, SW_SHOW);
  const std::vector<std::uint32_t> black(400 * 300, 0xFF000000u);
  system->PresentPixels(window, 0, 0, PixelBlock{black.data(), 400, 300, 400});
  system->FlushPresentation();
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  const XTestInput::WindowId game = x.WaitForWindow("Moonquill", std::chrono::seconds(30));
  ASSERT_NE(game, 0u);
  std::vector<Taken> taken;
  gTaken = &taken;
  const auto took = [&](std::uint32_t message) {
    return std::any_of(taken.begin(), taken.end(), [&](const Taken& t) { return t.message == message; });
  };
  const auto first = [&](std::uint32_t message) {
    const auto it = std::find_if(taken.begin(), taken.end(), [&](const Taken& t) { return t.message == message; });
    return it != taken.end() ? *it : Taken{0, 0, 0, {}};
  };
  x.Focus(game);
  ASSERT_TRUE(PumpUntil(*system, [&] { return took(WM_ACTIVATE) && system->IsVisible(window); }));
  const ScreenPoint origin = system->ClientToScreen(window, ScreenPoint{0, 0});
  EXPECT_EQ(x.GetGeometry(game), (XTestInput::Geometry{origin.x, origin.y, 400, 300}));

  // Each button at its own place: down and up with the client position and the button's flag while it is held.
  const struct {
    int button;
    std::uint32_t down;
    WPARAM heldFlag;
    ScreenPoint at;
  } kButtons[] = {{XTestInput::kLeftButton, WM_LBUTTONDOWN, MK_LBUTTON, {30, 40}},
                  {XTestInput::kRightButton, WM_RBUTTONDOWN, MK_RBUTTON, {250, 10}},
                  {XTestInput::kMiddleButton, WM_MBUTTONDOWN, MK_MBUTTON, {399, 299}}};
  for (const auto& b : kButtons) {
    taken.clear();
    x.MoveTo(origin.x + b.at.x, origin.y + b.at.y);
    x.Click(b.button);
    ASSERT_TRUE(PumpUntil(*system, [&] { return took(b.down + 1); })) << b.button;
    EXPECT_EQ(first(b.down).lParam, MakeLParam(b.at.x, b.at.y)) << b.button;
    EXPECT_EQ(first(b.down).wParam, b.heldFlag) << b.button;
    EXPECT_EQ(first(b.down + 1).lParam, MakeLParam(b.at.x, b.at.y)) << b.button;
    EXPECT_EQ(first(b.down + 1).wParam, 0u) << b.button;
  }

  // The wheel: a notch away from the player is +120, toward -120, with the pointer's screen position.
  for (const auto& [button, delta] : {std::pair{XTestInput::kWheelUp, 120}, std::pair{XTestInput::kWheelDown, -120}}) {
    taken.clear();
    x.MoveTo(origin.x + 200, origin.y + 150);
    x.Click(button);
    ASSERT_TRUE(PumpUntil(*system, [&] { return took(WM_MOUSEWHEEL); })) << button;
    EXPECT_EQ(static_cast<std::int16_t>(HiWord(first(WM_MOUSEWHEEL).wParam)), delta);
    EXPECT_EQ(first(WM_MOUSEWHEEL).lParam, MakeLParam(origin.x + 200, origin.y + 150));
  }

  // Captured, the release of a press dragged out of the window still comes, at its place outside; the release of
  // the capture is told.
  taken.clear();
  x.MoveTo(origin.x + 20, origin.y + 20);
  x.Button(XTestInput::kLeftButton, true);
  ASSERT_TRUE(PumpUntil(*system, [&] { return took(WM_LBUTTONDOWN); }));
  system->SetCapture(window);
  x.MoveTo(origin.x - 50, origin.y + 20);
  x.Button(XTestInput::kLeftButton, false);
  ASSERT_TRUE(PumpUntil(*system, [&] { return took(WM_LBUTTONUP); }));
  EXPECT_EQ(XFromLParam(first(WM_LBUTTONUP).lParam), -50);
  system->ReleaseCapture();
  EXPECT_TRUE(took(WM_CAPTURECHANGED));

  // The cursor over the window shows no pixel while the program hides it, and its arrow again after.
  x.MoveTo(origin.x + 100, origin.y + 100);
  EXPECT_FALSE(x.IsCursorBlank());
  system->ShowCursor(false);
  EXPECT_TRUE(PumpUntil(*system, [&] { return x.IsCursorBlank(); }));
  system->ShowCursor(true);
  EXPECT_TRUE(PumpUntil(*system, [&] { return !x.IsCursorBlank(); }));

  // Typed text arrives as finished compositions only while text input is on; keys arrive either way.
  for (const bool on : {true, false}) {
    taken.clear();
    system->SetTextInput(on);
    x.Tap('q');
    x.Tap('7');
    ASSERT_TRUE(PumpUntil(*system, [&] {
      return std::count_if(taken.begin(), taken.end(), [](const Taken& t) { return t.message == WM_KEYUP; }) == 2;
    })) << on;
    // A text comes with its key's press, before the release.
    std::string texts;
    for (const Taken& t : taken) {
      if (t.message == WM_IME_COMPOSITION && (t.lParam & GCS_RESULTSTR) != 0) {
        texts += t.text + "|";
      }
    }
    EXPECT_EQ(texts, on ? "q|7|" : "") << on;
    EXPECT_EQ(first(WM_KEYDOWN).wParam, static_cast<WPARAM>('Q')) << on;
  }

  // The focus going to no window of the program deactivates it; coming back activates it.
  taken.clear();
  x.Focus(x.Root());
  ASSERT_TRUE(PumpUntil(*system, [&] { return took(WM_ACTIVATEAPP); }));
  EXPECT_EQ(LoWord(first(WM_ACTIVATE).wParam), WA_INACTIVE);
  EXPECT_EQ(first(WM_ACTIVATEAPP).wParam, 0u);
  taken.clear();
  x.Focus(game);
  ASSERT_TRUE(PumpUntil(*system, [&] { return took(WM_ACTIVATE); }));
  EXPECT_EQ(LoWord(first(WM_ACTIVATE).wParam), WA_ACTIVE);

  // The window manager minimises the window, a task bar brings it back, its maximise box maximises it.
  const struct {
    XTestInput::WindowRequest request;
    WPARAM size;
    bool iconic;
    bool zoomed;
  } kStates[] = {{XTestInput::WindowRequest::kMinimise, SIZE_MINIMIZED, true, false},
                 {XTestInput::WindowRequest::kActivate, SIZE_RESTORED, false, false},
                 {XTestInput::WindowRequest::kMaximise, SIZE_MAXIMIZED, false, true}};
  for (const auto& state : kStates) {
    taken.clear();
    x.AskWindowManager(game, state.request);
    EXPECT_TRUE(PumpUntil(*system, [&] {
      return std::any_of(taken.begin(), taken.end(),
                         [&](const Taken& t) { return t.message == WM_SIZE && t.wParam == state.size; });
    })) << state.size;
    EXPECT_EQ(system->IsIconic(window), state.iconic) << state.size;
    EXPECT_EQ(system->IsZoomed(window), state.zoomed) << state.size;
  }
  EXPECT_TRUE(took(WM_WINDOWPOSCHANGED)) << "a maximised window is told its new place";

  // The close box: the system command, whose default closes the window.
  taken.clear();
  x.AskWindowManager(game, XTestInput::WindowRequest::kClose);
  EXPECT_TRUE(PumpUntil(*system, [&] { return !system->IsWindow(window); }));
  ASSERT_TRUE(took(WM_SYSCOMMAND));
  EXPECT_EQ(first(WM_SYSCOMMAND).wParam, SC_CLOSE);
  EXPECT_TRUE(took(WM_CLOSE));
  gTaken = nullptr;
  gSystem = nullptr;
}

TEST(SdlWindowSystemDesktopTest, RealInputAndTheWindowManagerReachTheWindowAsMessages) {
  RunOnXvfb("SdlWindowSystemDesktopTest.RealInputAndTheWindowManagerReachTheWindowAsMessages", kInputChild,
            RunRealInputChild);
}

// Shows the window at (100, 80) with a 400x300 client area: its X window once it is on the screen, 0 (a failure) when
// it never showed.
XTestInput::WindowId ShowAt100x80(WindowSystem& system, WindowHandle window, XTestInput& x) {
  system.SetWindowPos(window, ZOrder::Keep, 100, 80, 400, 300, SWP_NOZORDER);
  system.ShowWindow(window, SW_SHOW);
  EXPECT_TRUE(x.IsOpen());
  return x.WaitForWindow("Moonquill", std::chrono::seconds(60));
}

constexpr const char* kReframedChild = "MQ_SDL_REFRAMED_CHILD";

// A window manager frames the window anew over and over while the program takes the desktop's events, as one does
// when the program takes the window off the screen and back: SDL asks the X server about frames that are gone by the
// time it asks. The program goes on, and the window goes where it is put next.
void RunReframedChild() {
  UseTheDesktop();
  std::unique_ptr<WindowSystem> system;
  WindowHandle window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartSdlWindow("SDLREFRAMED", system, window));
  XTestInput x;
  const XTestInput::WindowId game = ShowAt100x80(*system, window, x);
  ASSERT_NE(game, 0u);
  std::atomic<bool> done = false;
  std::thread manager([&] {
    XTestInput m;
    m.ReframeOverAndOver(game, 2000);
    done = true;
  });
  const bool ended = PumpUntil(*system, [&] { return done.load(); });
  manager.join();
  ASSERT_TRUE(ended);
  system->SetWindowPos(window, ZOrder::Keep, 250, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(PumpUntil(*system, [&] {
    return x.GetGeometry(game) == XTestInput::Geometry{250, 150, 400, 300} &&
           system->GetWindowRect(window) == ScreenRect{250, 150, 650, 450};
  })) << "the window is not where it was put";
  system->DestroyWindow(window);
  gSystem = nullptr;
}

TEST(SdlWindowSystemDesktopTest, AWindowFramedAnewOverAndOverEndsNothing) {
  RunOnXvfb("SdlWindowSystemDesktopTest.AWindowFramedAnewOverAndOverEndsNothing", kReframedChild, RunReframedChild);
}

constexpr const char* kRenewedChild = "MQ_SDL_RENEWED_CHILD";

// A window whose style took its maximise box away is framed anew (it goes off the screen and back, for the window
// manager to read what its frame offers): the title bar offers no maximise any more, and the window keeps the focus
// all along, as on Windows, where a frame changes in place: it hears of no loss of the focus (a virtual full screen
// would take one for a switch to another program and minimise).
void RunRenewedChild() {
  UseTheDesktop();
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  std::unique_ptr<WindowSystem> system;
  WindowHandle window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartSdlWindow("SDLRENEWED", system, window));
  std::vector<WindowMessage> seen;
  gSeen = &seen;
  system->SetStyle(window, WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX);
  XTestInput x;
  const XTestInput::WindowId shown = ShowAt100x80(*system, window, x);
  ASSERT_NE(shown, 0u);
  ASSERT_TRUE(PumpUntil(*system, [&] { return system->ActiveWindow() == window; })) << "the window got no focus";
  EXPECT_TRUE(x.AllowsWindowAction(shown, "_NET_WM_ACTION_MAXIMIZE_HORZ"));

  seen.clear();
  system->SetStyle(window, WS_CAPTION | WS_SYSMENU);
  system->SetWindowPos(window, ZOrder::Keep, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(x.WindowManagerRoundTrip(shown, std::chrono::seconds(60)));
  TakeAllBefore(*system, window, x, seen);
  EXPECT_FALSE(x.AllowsWindowAction(shown, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << "the frame offers a maximise";
  EXPECT_TRUE(x.HasFocus(shown)) << "the window lost the focus";
  EXPECT_EQ(system->ActiveWindow(), window);
  for (const WindowMessage& m : seen) {
    EXPECT_FALSE((m.message == WM_ACTIVATEAPP && m.wParam == 0) || m.message == WM_KILLFOCUS ||
                 (m.message == WM_ACTIVATE && LoWord(m.wParam) == WA_INACTIVE))
        << "the window heard of a loss of the focus: message " << m.message;
  }
  gSeen = nullptr;
  system->DestroyWindow(window);
  gSystem = nullptr;
}

TEST(SdlWindowSystemDesktopTest, AWindowFramedAnewForItsNewStyleKeepsTheFocus) {
  RunOnXvfb("SdlWindowSystemDesktopTest.AWindowFramedAnewForItsNewStyleKeepsTheFocus", kRenewedChild, RunRenewedChild);
}

constexpr const char* kModalChild = "MQ_SDL_MODAL_CHILD";

// What a player's input makes of a window's messages (message, wParam): mouse, wheel, keys, text, and the system
// commands keys make. A move with no button held only tells where the pointer rests: the window may learn that
// late on a loaded X server (or when it takes input again), and no player's action hangs on it.
using InputSeen = std::vector<std::pair<std::uint32_t, WPARAM>>;
InputSeen InputAmong(const std::vector<WindowMessage>& messages) {
  InputSeen input;
  for (const WindowMessage& m : messages) {
    if (m.message == WM_MOUSEMOVE && m.wParam == 0) {
      continue;
    }
    if ((m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP) ||
        (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL) || m.message == WM_IME_COMPOSITION ||
        m.message == WM_SYSCOMMAND) {
      input.emplace_back(m.message, m.wParam);
    }
  }
  return input;
}

// The settings dialog's frame: its caption and its two buttons.
class ButtonsOnlyDialog : public IControlDialogModel {
 public:
  const DialogTemplate& Template() const override { return template_; }
  int PageCount() const override { return 0; }
  std::string PageTitle(int) const override { return {}; }
  const DialogTemplate& PageTemplate(int) const override { return template_; }
  DialogControls& PageControls(int) override { return controls_; }
  int Open() override { return 0; }
  void SelectPage(int) override {}
  void ControlUsed(int, const ControlEvent&) override {}
  std::optional<int> Command(int id) override { return id; }
  void Close() override {}

 private:
  static DialogItem Button(int id, const char* text) {
    DialogItem item;
    item.kind = ControlKind::PushButton;
    item.id = id;
    item.text = Sjis(text);
    return item;
  }

  DialogTemplate template_{Sjis("詳細設定"), {Button(2, "キャンセル"), Button(1, "適用")}};
  DialogControls controls_;
};

// On a bare X server with the desktop's boxes and dialogs: a player clicks the game window beside a box, turns the
// wheel and presses keys there (the window keeps the keyboard), then answers the box. None of it reaches the
// window after the box closes: it takes the same input as when the player only answered. Input after the box
// arrives as ever.
void RunModalInputChild() {
  UseTheDesktop();
  ASSERT_TRUE(IsDesktopUiAvailable());
  std::unique_ptr<WindowSystem> system;
  WindowHandle window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartSdlWindow("SDLMODAL", system, window));
  // The boxes' modal loops serve the window system in use.
  WindowSystem* previous = SetWindowSystem(system.get());
  system->SetWindowPos(window, ZOrder::Keep, 0, 0, 800, 600, SWP_NOZORDER);
  system->ShowWindow(window, SW_SHOW);
  const std::vector<std::uint32_t> black(800 * 600, 0xFF000000u);
  system->PresentPixels(window, 0, 0, PixelBlock{black.data(), 800, 600, 800});
  system->FlushPresentation();
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  const XTestInput::WindowId game = x.WaitForWindow("Moonquill", std::chrono::seconds(30));
  ASSERT_NE(game, 0u);
  std::vector<WindowMessage> seen;
  gSeen = &seen;

  // Shows the box or dialog; a player (on a connection of its own) finds it by its title, plays on the game window
  // when asked to, and answers. Returns the input the window takes in the time after it closed.
  const auto inputAfter = [&](const std::function<int()>& show, int expected, const std::string& title,
                              const std::function<void(XTestInput&)>& answer, bool playBeside) {
    std::thread player([&] {
      XTestInput p;
      const XTestInput::WindowId shown = p.WaitForWindow(title, std::chrono::seconds(30));
      if (shown == 0) {
        return;  // the box stays up until the run's time is over: the child fails
      }
      // The box has its buttons before it is on the screen. What is played beside it reaches the game window's
      // connection before the answer reaches the box's (the X server keeps the order): the window takes it while
      // the box runs, at the latest as the box ends.
      if (playBeside) {
        p.Focus(game);
        p.MoveTo(100, 100);
        for (int i = 0; i < 3; ++i) {
          p.Click(XTestInput::kLeftButton);
        }
        p.Click(XTestInput::kRightButton);
        p.Click(XTestInput::kWheelDown);
        for (const unsigned long key :
             std::initializer_list<unsigned long>{XTestInput::kEscape, XTestInput::kReturn, XTestInput::kSpace, 'a'}) {
          p.Tap(key);
        }
      }
      p.Focus(shown);
      answer(p);
    });
    seen.clear();
    EXPECT_EQ(show(), expected) << title;
    player.join();
    seen.clear();
    TakeAllBefore(*system, window, x, seen);
    return InputAmong(seen);
  };

  // The exit confirmation: Yes and No, No the default; answered No with Alt+N.
  const BoxRequest exitBox{window, Sjis("Moonquill を終了します。\nよろしいですか？"), Sjis("終了確認"),
                           MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND};
  const auto answerNo = [](XTestInput& p) {
    p.Key(XTestInput::kAltLeft, true);
    p.Tap('n');
    p.Key(XTestInput::kAltLeft, false);
  };
  const auto showBox = [&] { return ShowMessageBox(exitBox); };
  const InputSeen afterBox = inputAfter(showBox, IDNO, "終了確認", answerNo, false);
  EXPECT_EQ(inputAfter(showBox, IDNO, "終了確認", answerNo, true), afterBox);
  EXPECT_TRUE(afterBox.empty());

  // The settings dialog, cancelled with Escape.
  ButtonsOnlyDialog dialog;
  const auto escape = [](XTestInput& p) { p.Tap(XTestInput::kEscape); };
  const auto showDialog = [&] { return RunControlDialog(window, dialog); };
  const InputSeen afterDialog = inputAfter(showDialog, IDCANCEL, "詳細設定", escape, false);
  EXPECT_EQ(inputAfter(showDialog, IDCANCEL, "詳細設定", escape, true), afterDialog);
  EXPECT_TRUE(afterDialog.empty());

  // The window was not deaf: the same input after the box reaches it.
  seen.clear();
  x.Focus(game);
  x.MoveTo(120, 120);
  x.Click(XTestInput::kLeftButton);
  x.Tap('b');
  const auto took = [&](std::uint32_t message, WPARAM wParam) {
    return std::any_of(seen.begin(), seen.end(),
                       [&](const WindowMessage& m) { return m.message == message && m.wParam == wParam; });
  };
  EXPECT_TRUE(PumpUntil(*system, [&] { return took(WM_LBUTTONUP, 0) && took(WM_KEYUP, 'B'); }));

  gSeen = nullptr;
  SetWindowSystem(previous);
  system->DestroyWindow(window);
  gSystem = nullptr;
}

TEST(SdlWindowSystemDesktopTest, InputBesideABoxOrDialogIsGoneWhenItCloses) {
  RunOnXvfb("SdlWindowSystemDesktopTest.InputBesideABoxOrDialogIsGoneWhenItCloses", kModalChild, RunModalInputChild);
}

}  // namespace
