#include "platform/sdl/SdlWindowSystem.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/DesktopUi.h"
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

// Takes messages until the condition holds, for three seconds at the most; whether it came to hold.
bool PumpUntil(WindowSystem& system, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) {
      return false;
    }
    PumpFor(system, std::chrono::milliseconds(20));
  }
  return true;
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
  system->SetKeyMenuHandler([&menus](WindowHandle) { ++menus; });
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

// Moves the pointer from another connection to the X server, as a remote desktop or a script does: a jump that no
// device motion reports.
bool WarpPointerFromAnotherClient(int x, int y) {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
  if (xlib == nullptr) {
    return false;
  }
  using OpenDisplay = void* (*)(const char*);
  using RootWindow = unsigned long (*)(void*);
  using WarpPointer = int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
  using DisplayCall = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  const auto root = reinterpret_cast<RootWindow>(dlsym(xlib, "XDefaultRootWindow"));
  const auto warp = reinterpret_cast<WarpPointer>(dlsym(xlib, "XWarpPointer"));
  const auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(xlib, "XSync"));
  const auto close = reinterpret_cast<DisplayCall>(dlsym(xlib, "XCloseDisplay"));
  void* display = open != nullptr ? open(nullptr) : nullptr;
  const bool moved = display != nullptr && root != nullptr && warp != nullptr && sync != nullptr;
  if (moved) {
    warp(display, 0, root(display), 0, 0, 0, 0, x, y);
    sync(display, 0);
  }
  if (display != nullptr && close != nullptr) {
    close(display);
  }
  dlclose(xlib);
  return moved;
}

// On a bare X server (no window manager, as under xvfb-run): the window stays where the program put it when its
// renderer starts, the desktop full screen covers the screen with the picture scaled onto it, and the pointer's
// place follows jumps that no device motion reports.
void RunDesktopChild() {
  unsetenv("SDL_VIDEODRIVER");
  setenv("MOONQUILL_HEADLESS", "0", 1);
  std::unique_ptr<WindowSystem> system;
  WindowHandle window = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartSdlWindow("SDLDESKTOP", system, window));
  ASSERT_EQ(system->GetScreenSize(), (ScreenSize{1024, 768}));

  // Placed before it is shown, as a first run centres it; the first frame starts the renderer.
  system->SetWindowPos(window, ZOrder::Keep, 112, 84, 800, 600, SWP_NOZORDER);
  system->ShowWindow(window, SW_SHOW);
  const std::vector<std::uint32_t> red(800 * 600, 0xFFFF0000u);
  const PixelBlock picture{red.data(), 800, 600, 800};
  if (!system->PresentPicture(window, 800, 600, 0, 0, picture, ScreenRect{0, 0, 800, 600}, true)) {
    system->PresentPixels(window, 0, 0, picture);
  }
  system->FlushPresentation();
  PumpFor(*system, std::chrono::milliseconds(300));
  EXPECT_EQ(system->GetWindowRect(window), (ScreenRect{112, 84, 912, 684}));

  // The virtual full screen: the window covers the screen and the picture fills it (4:3 on a 4:3 screen).
  ASSERT_TRUE(system->EnterDesktopFullScreen(window));
  system->SetStyle(window, WS_POPUP | WS_SYSMENU);
  system->SetWindowPos(window, ZOrder::Topmost, 0, 0, 1024, 768, SWP_FRAMECHANGED);
  PumpFor(*system, std::chrono::milliseconds(300));
  EXPECT_EQ(system->GetWindowRect(window), (ScreenRect{0, 0, 1024, 768}));
  if (!system->PresentPicture(window, 800, 600, 0, 0, picture, ScreenRect{0, 0, 1024, 768}, true)) {
    std::vector<std::uint32_t> scaled(1024 * 768, 0xFFFF0000u);
    system->PresentPixels(window, 0, 0, PixelBlock{scaled.data(), 1024, 768, 1024});
  }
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

  // Pointer jumps, as a remote desktop or a script makes them.
  for (const ScreenPoint to : {ScreenPoint{300, 200}, ScreenPoint{700, 500}, ScreenPoint{20, 30}}) {
    ASSERT_TRUE(WarpPointerFromAnotherClient(to.x, to.y));
    EXPECT_TRUE(PumpUntil(*system, [&] { return system->GetCursorPos() == to; })) << to.x << "," << to.y;
  }
  system->DestroyWindow(window);
  gSystem = nullptr;
}

TEST(SdlWindowSystemTest, OnABareXServerPlacementFullScreenAndPointerFollowTheDesktop) {
  if (std::getenv(kDesktopChild) != nullptr) {
    RunDesktopChild();
    return;
  }
  RunTestUnderXvfb("SdlWindowSystemTest.OnABareXServerPlacementFullScreenAndPointerFollowTheDesktop", kDesktopChild);
}

}  // namespace
