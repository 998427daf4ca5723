#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "01-platform/CodePage.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/MessageBox.h"
#include "support/TempFolder.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"

namespace {

using namespace platform;

constexpr const char* kThemedChild = "MQ_MESSAGE_BOX_ICON_THEMED_CHILD";
constexpr const char* kUnthemedChild = "MQ_MESSAGE_BOX_ICON_UNTHEMED_CHILD";

// The pixels that show a box's kind: the warning's yellow, the error's red.
bool IsWarningYellow(std::uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r > 200 && g > 120 && b < 110;
}
bool IsErrorRed(std::uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r > 150 && g < 100 && b < 100;
}

// What the box shows, read on the box's own thread while it runs: the pixels of its kind's colour inside the box,
// counted once the box is on the screen, until the icon showed or the time is over.
struct BoxLook {
  bool (*colour)(std::uint32_t) = nullptr;
  std::atomic<bool> shown{false};
  XTestInput::Geometry where;
  std::chrono::steady_clock::time_point end;
  std::atomic<int> coloured{-1};
};

gboolean LookAtBox(gpointer data) {
  auto& look = *static_cast<BoxLook*>(data);
  if (!look.shown) {
    return G_SOURCE_CONTINUE;
  }
  PresentedFrame screen;
  int count = 0;
  if (CaptureDesktop(screen)) {
    for (int y = std::max(look.where.y, 0); y < std::min(look.where.y + look.where.height, screen.height); ++y) {
      for (int x = std::max(look.where.x, 0); x < std::min(look.where.x + look.where.width, screen.width); ++x) {
        count += look.colour(screen.At(x, y)) ? 1 : 0;
      }
    }
  }
  if (count < 100 && std::chrono::steady_clock::now() < look.end) {
    return G_SOURCE_CONTINUE;
  }
  look.coloured = count;
  return G_SOURCE_REMOVE;
}

// The quit confirmation (a warning) and the second start's error box each show the icon of their kind.
void RunIconChild() {
  setenv("MOONQUILL_HEADLESS", "0", 1);
  ASSERT_TRUE(IsDesktopUiAvailable());
  const struct {
    const char* title;
    std::uint32_t style;
    bool (*colour)(std::uint32_t);
  } kBoxes[] = {{"終了確認", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, &IsWarningYellow},
                {"多重起動エラー", MB_OK | MB_ICONERROR, &IsErrorRed}};
  for (const auto& box : kBoxes) {
    SCOPED_TRACE(box.title);
    BoxLook look;
    look.colour = box.colour;
    look.end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::thread player([&] {
      XTestInput p;
      const XTestInput::WindowId shown = p.WaitForWindow(box.title, std::chrono::seconds(60));
      if (shown == 0) {
        return;  // the box waits until the run's time is over: the child fails
      }
      look.where = p.GetGeometry(shown);
      look.shown = true;
      while (look.coloured < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      p.Focus(shown);
      p.Tap(XTestInput::kEscape);
      p.Tap(XTestInput::kReturn);
    });
    const guint source = g_timeout_add(50, &LookAtBox, &look);
    BoxRequest request;
    request.title = Utf8ToCp932(box.title);
    request.text = Utf8ToCp932("Moonquill を終了します。\nよろしいですか？");
    request.style = box.style;
    ShowMessageBox(request);
    if (look.coloured < 0) {
      g_source_remove(source);
    }
    player.join();
    EXPECT_GE(look.coloured, 100) << "the box shows no icon of its kind";
  }
}

TEST(MessageBoxIconDesktopTest, BoxesShowTheIconOfTheirKind) {
  RunOnXvfb("MessageBoxIconDesktopTest.BoxesShowTheIconOfTheirKind", kThemedChild, RunIconChild);
}

// On a desktop without an icon theme the box draws its own.
TEST(MessageBoxIconDesktopTest, BoxesDrawTheirIconWhereNoThemeHasOne) {
  RunOnXvfb("MessageBoxIconDesktopTest.BoxesDrawTheirIconWhereNoThemeHasOne", kUnthemedChild, [] {
    TempFolder empty;
    std::filesystem::create_directories(empty.Host() / "data");
    setenv("XDG_DATA_DIRS", (empty.Host() / "data").c_str(), 1);
    setenv("XDG_DATA_HOME", (empty.Host() / "data").c_str(), 1);
    setenv("HOME", empty.Host().c_str(), 1);
    RunIconChild();
  });
}

}  // namespace
