#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ChildProcess.h"
#include "app/config/SystemConfig.h"
#include "app/game/GameApplication.h"
#include "app/game/GameDescription.h"
#include "app/game/MainMenu.h"
#include "app/game/StandInRuntime.h"
#include "base/path/ProgramFolder.h"
#include "image/codecs/ImageFormat.h"
#include "image/core/PixelBuffer.h"
#include "platform/DesktopUi.h"
#include "platform/HeadlessRun.h"
#include "platform/PopupMenu.h"
#include "platform/SpecialFolders.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "support/TempFolder.h"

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
  for (int y = std::max(origin.y, 0); y < origin.y + 120 && y < frame.height; ++y) {
    for (int x = std::max(origin.x, 0); x < origin.x + 120 && x < frame.width; ++x) {
      const std::uint32_t p = frame.At(x, y);
      if (((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) > 160) {
        ++gMenuScreen.lightPixelsUnderMenu;
      }
    }
  }
  CPixelBuffer picture;
  if (picture.Create(frame.width, frame.height) == 0) {
    std::copy(frame.pixels.begin(), frame.pixels.end(), picture.GetPixels());
    std::vector<std::uint8_t> bytes;
    if (EncodeImage(ImageFormat::kPng, picture, bytes) == 0) {
      std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    }
  }
  return 0;  // dismiss the menu
}

class ScreenshotDescription : public CGameDescription {
 public:
  ScreenshotDescription() {
    buildTag = "KZD01T-1.0";
    windowTitle = "Moonquill";
    productTitle = "Moonquill";
    windowClassName = "KZD_SCREENSHOT_TEST";
    menuId = kMainMenuId;
  }
  std::unique_ptr<IGameScene> CreateFirstScreen() override { return std::make_unique<StepScene>(*this); }

  std::function<void(int pass)> step;

 private:
  class StepScene : public CEmptyScene {
   public:
    explicit StepScene(ScreenshotDescription& owner) : owner_(owner) {}
    void Update(std::uint32_t) override { owner_.step(++passes_); }

   private:
    ScreenshotDescription& owner_;
    int passes_ = 0;
  };
};

// Under Xvfb: the game opens its window on the desktop, F10 arrives through SDL's event queue, and the menu drops
// down as a GTK popup; the screen is captured while it is up.
void RunChild() {
  setenv("MOONQUILL_HEADLESS", "0", 1);
  ASSERT_FALSE(IsHeadlessRun());
  WindowSystem& system = GetWindowSystem();
  ASSERT_EQ(dynamic_cast<HeadlessWindowSystem*>(&system), nullptr) << "the SDL window system runs";
  ASSERT_TRUE(IsDesktopUiAvailable());

  TempFolder temp;
  temp.Write("bin/moonquill", "");
  OverrideModuleFileNameForTest(temp.Engine() + "bin\\moonquill");
  OverrideSpecialFolderRoot(temp.Host().string() + "/home");
  // A box would wait for a player forever: boxes are recorded instead.
  ScopedHeadlessMessageBoxes boxes;
  system.RegisterMenuResource(kMainMenuId);
  RegisterMenu(kMainMenuId, MainMenuResource());

  ScreenshotDescription description;
  CStandInRuntime runtime;
  CGameApplication application(description, runtime);
  const std::filesystem::path png = BuildFile("tests/game-menu-screenshot.png");
  PresentedFrame window;
  description.step = [&](int pass) {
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
  };
  SetCurrentGameDescription(&description);
  application.SetPassLimit(600);
  EXPECT_EQ(application.Execute(), 0);
  SetCurrentGameDescription(nullptr);
  SetPopupMenuShownHook({});

  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(gMenuScreen.shown) << "F10 opened the menu";
  EXPECT_TRUE(gMenuScreen.captured);
  EXPECT_EQ(gMenuScreen.insideWindow & 0xFFFFFFu, 0u) << "the game picture is black";
  EXPECT_GT(gMenuScreen.lightPixelsUnderMenu, 2000) << "the menu drops down from the window's top-left corner";
}

TEST(XvfbScreenshotTest, TheWindowOpensAndF10ShowsTheMenu) {
  if (std::getenv(kChildVariable) != nullptr) {
    RunChild();
    return;
  }
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  TempFolder temp;
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // timeout ends the whole run, Xvfb included, should anything wait for ever.
  ChildProcess child({"timeout", "-k", "5", "120", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", self,
                      "--gtest_filter=XvfbScreenshotTest.*"},
                     {{kChildVariable, "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}, {"NO_AT_BRIDGE", "1"}},
                     temp.Host() / "child.txt");
  ASSERT_TRUE(child.Started());
  const std::optional<int> result = child.Wait(std::chrono::seconds(150));
  std::ifstream log(temp.Host() / "child.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(result, 0) << output;
}

}  // namespace
