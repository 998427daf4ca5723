#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/sdl/SdlWindowSystem.h"
#include "07-app/config/SystemConfig.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopGameRun.h"

namespace {

using namespace platform;

constexpr const char* kChildVariable = "MQ_XVFB_SCREENSHOT_CHILD";

// What the child saw while the menu was up.
struct MenuScreen {
  bool shown = false;
  bool captured = false;
  int width = 0;
  int height = 0;
  platform::ScreenPoint origin;    // where the window system has the window's client area
  std::uint32_t insideWindow = 1;  // a pixel of the game picture away from the menu
  int lightPixelsUnderMenu = 0;    // light pixels where the menu drops down over the black picture
};

MenuScreen gMenuScreen;

bool IsLight(std::uint32_t p) { return ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) > 160; }

// Light pixels where the menu drops down from the window's top-left corner.
int CountLightPixelsUnderMenu(const PresentedFrame& frame, const platform::ScreenPoint& origin) {
  int count = 0;
  for (int y = std::max(origin.y, 0); y < origin.y + 120 && y < frame.height; ++y) {
    for (int x = std::max(origin.x, 0); x < origin.x + 120 && x < frame.width; ++x) {
      count += IsLight(frame.At(x, y)) ? 1 : 0;
    }
  }
  return count;
}

// The screen at the moment the menu is up, also kept as a PNG next to the tests for people to look at.
int CaptureMenuScreen(const platform::ScreenPoint& origin, const std::filesystem::path& png) {
  gMenuScreen.shown = true;
  PresentedFrame frame;
  if (!CaptureDesktop(frame)) {
    return 0;
  }
  gMenuScreen.captured = true;
  gMenuScreen.width = frame.width;
  gMenuScreen.height = frame.height;
  gMenuScreen.origin = origin;
  if (origin.x + 200 < frame.width && origin.y + 200 < frame.height) {
    gMenuScreen.insideWindow = frame.At(origin.x + 200, origin.y + 200);
  }
  gMenuScreen.lightPixelsUnderMenu = CountLightPixelsUnderMenu(frame, origin);
  SaveScreenshot(frame, png);
  return 0;  // dismiss the menu
}

// Under Xvfb: the game opens its window on the desktop and runs a pass step of the test's until the step ends the
// run. Boxes are recorded (one would wait for a player for ever).
void RunGameOnTheDesktop(const std::function<void(CGameApplication&, int pass)>& step,
                         ScopedHeadlessMessageBoxes& boxes, const std::string& configIni = {}) {
  DesktopGameDescription description;
  description.windowClassName = "KZD_SCREENSHOT_TEST";
  CGameRuntimeBase runtime;
  std::vector<std::pair<std::string, std::string>> files;
  if (!configIni.empty()) {
    files.emplace_back("bin/UserData/Config.ini", configIni);
  }
  RunGameOnTheDesktop(description, runtime, step, files);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// F10 arrives through SDL's event queue and the menu drops down as a GTK popup; the screen is captured while it is
// up.
void RunMenuChild() {
  ScopedHeadlessMessageBoxes boxes;
  const std::filesystem::path png = BuildFile("tests/game-menu-screenshot.png");
  PresentedFrame window;
  RunGameOnTheDesktop(
      [&](CGameApplication& application, int pass) {
        WindowSystem& system = GetWindowSystem();
        const WindowHandle hwnd = application.GetWindow().GetHWND();
        if (pass == 30) {
          system.ReadClientPixels(hwnd, window);
          const ScreenPoint origin = system.ClientToScreen(hwnd, ScreenPoint{0, 0});
          SetPopupMenuShownHook([origin, png] { return CaptureMenuScreen(origin, png); });
          PushSdlKeyEvent(system, hwnd, VK_F10, true);
          PushSdlKeyEvent(system, hwnd, VK_F10, false);
        } else if (pass == 60) {
          application.SetRunning(false);
        }
      },
      boxes);

  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_TRUE(gMenuScreen.shown) << "F10 opened the menu";
  EXPECT_TRUE(gMenuScreen.captured);
  EXPECT_EQ(gMenuScreen.insideWindow & 0xFFFFFFu, 0u) << "the game picture is black";
  EXPECT_GT(gMenuScreen.lightPixelsUnderMenu, 2000) << "the menu drops down from the window's top-left corner";
}

// F10, then the settings command: while the settings dialog is open, the place the menu covered shows the game's
// frame again, as the game window is repainted inside the dialog's loop.
void RunSettingsChild() {
  ScopedHeadlessMessageBoxes boxes;
  const std::filesystem::path png = BuildFile("tests/game-settings-screenshot.png");
  bool menuShown = false;
  bool dialogShown = false;
  int lightPixelsWhereTheMenuWas = -1;
  std::uint32_t insideWindow = 1;
  RunGameOnTheDesktop(
      [&](CGameApplication& application, int pass) {
        WindowSystem& system = GetWindowSystem();
        const WindowHandle hwnd = application.GetWindow().GetHWND();
        if (pass == 30) {
          const ScreenPoint origin = system.ClientToScreen(hwnd, ScreenPoint{0, 0});
          SetPopupMenuShownHook([&menuShown] {
            menuShown = true;
            return static_cast<int>(kCmdSettings);
          });
          SetControlDialogShownHook([&, origin] {
            dialogShown = true;
            PresentedFrame frame;
            if (CaptureDesktop(frame)) {
              lightPixelsWhereTheMenuWas = CountLightPixelsUnderMenu(frame, origin);
              insideWindow = frame.At(origin.x + 40, origin.y + 40);
              SaveScreenshot(frame, png);
            }
            return 2;  // cancel
          });
          PushSdlKeyEvent(system, hwnd, VK_F10, true);
          PushSdlKeyEvent(system, hwnd, VK_F10, false);
        } else if (pass == 60) {
          application.SetRunning(false);
        }
      },
      // The window at the top-left corner: the menu drops down where the centred dialog does not come.
      boxes, "PosX\t\t\t= 0\r\nPosY\t\t\t= 0\r\n");

  EXPECT_TRUE(menuShown) << "F10 opened the menu";
  EXPECT_TRUE(dialogShown) << "the menu's choice opened the settings dialog";
  EXPECT_EQ(lightPixelsWhereTheMenuWas, 0) << "the menu's pixels stayed on the game window";
  EXPECT_EQ(insideWindow & 0xFFFFFFu, 0u) << "the game's black frame";
}

// Runs one of the tests below again as a child under Xvfb.
void RunUnderXvfb(const std::string& test) { RunTestUnderXvfb("XvfbScreenshotTest." + test, kChildVariable); }

TEST(XvfbScreenshotTest, TheWindowOpensAndF10ShowsTheMenu) {
  if (std::getenv(kChildVariable) != nullptr) {
    RunMenuChild();
    return;
  }
  RunUnderXvfb("TheWindowOpensAndF10ShowsTheMenu");
}

TEST(XvfbScreenshotTest, TheWindowIsRepaintedWhileTheSettingsDialogIsOpen) {
  if (std::getenv(kChildVariable) != nullptr) {
    RunSettingsChild();
    return;
  }
  RunUnderXvfb("TheWindowIsRepaintedWhileTheSettingsDialogIsOpen");
}

}  // namespace
