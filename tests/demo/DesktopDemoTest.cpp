#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "03-image/codecs/ImageFormat.h"
#include "03-image/core/PixelBuffer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TestSourceDir.h"
#include "support/XvfbRun.h"

// Xlib's macros (None, Bool, True ...) come last, after every header that could use those names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// The demo game as a player runs it on a desktop: the game program this build made, on the demo it staged, in a
// window on an X server of its own (Xvfb), driven by X input through the XTEST extension, to a normal end. In the
// sanitizer build the game runs with LeakSanitizer on, with the suppressions of scripts/lsan.supp: a report at its
// end fails the test. The screens on the way are kept as PNGs next to the tests, for people to look at.

namespace {

constexpr const char* kChildVariable = "MQ_XVFB_DESKTOP_DEMO_CHILD";
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;
// What the game's screens wait for may take long on a busy computer in the sanitizer build.
constexpr std::chrono::seconds kScreenWait{60};

// A colour of the game's picture, 0xRRGGBB.
using Colour = std::uint32_t;
// The edge of the demo's buttons in their normal look: the title's Start, the control bar's AUTO.
constexpr Colour kButtonEdge = 0x8090C8;

// The X server under the test, its input and its pictures.
class XDesktop {
 public:
  XDesktop() : display_(XOpenDisplay(nullptr)) {
    // A request that fails (a window that went meanwhile) answers false instead of ending the test's process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~XDesktop() {
    if (display_ != nullptr) {
      XCloseDisplay(display_);
    }
  }
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  bool IsOpen() const { return display_ != nullptr; }
  bool HasInput() const {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }

  // The mapped windows at the top of the screen that show on it, with their places and whether the window system
  // leaves them alone (menus). With a menu open the toolkit maps a small window off the screen that holds the keyboard:
  // no menu.
  struct TopWindow {
    Window window;
    int x, y, width, height;
    bool popup;
  };
  std::vector<TopWindow> TopWindows() {
    std::vector<TopWindow> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
      return found;
    }
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
          attributes.x + attributes.width > 0 && attributes.y + attributes.height > 0 && attributes.x < Width() &&
          attributes.y < Height()) {
        found.push_back(TopWindow{children[i], attributes.x, attributes.y, attributes.width, attributes.height,
                                  attributes.override_redirect != 0});
      }
    }
    XFree(children);
    return found;
  }

  // The game's window: the mapped window of the game's picture size.
  std::optional<TopWindow> GameWindow() {
    for (const TopWindow& window : TopWindows()) {
      if (!window.popup && window.width == kGameWidth && window.height == kGameHeight) {
        return window;
      }
    }
    return std::nullopt;
  }

  int Width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
  int Height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

  // What the screen shows in the rectangle, opaque.
  bool Capture(int x, int y, int width, int height, CPixelBuffer& picture) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
      return false;
    }
    const bool made = picture.Create(width, height) == 0;
    for (int row = 0; made && row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        picture.Row(row)[column] = static_cast<std::uint32_t>(XGetPixel(image, column, row)) | 0xFF000000u;
      }
    }
    XDestroyImage(image);
    return made;
  }

  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XFlush(display_);
  }
  // The server keeps the order of the move, the press and the release, and the game reads them in that order.
  void Click(int x, int y) {
    MoveTo(x, y);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
  }
  // A key pressed and released, with a modifier held when one is given.
  void Key(KeySym key, std::optional<KeySym> modifier = std::nullopt) {
    if (modifier) {
      Press(*modifier, true);
    }
    Press(key, true);
    Press(key, false);
    if (modifier) {
      Press(*modifier, false);
    }
  }

 private:
  void Press(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    XFlush(display_);
  }

  Display* display_;
};

Colour At(const CPixelBuffer& picture, int x, int y) { return picture.Row(y)[x] & 0xFFFFFFu; }

// Whether a menu or box the game's toolkit mapped over its picture is drawn: a window shows what lay under it, or
// its bare background, until then. Drawn, the patch inside its top left corner is its background, unlike what the
// screen showed there before (before: the whole screen), and something other than that background (its text) shows
// inside. The toolkit takes the keyboard for a menu before it draws it.
bool IsDrawn(XDesktop& desktop, const XDesktop::TopWindow& window, const CPixelBuffer& before) {
  constexpr int kInset = 3;
  constexpr int kPatch = 12;
  CPixelBuffer shown;
  if (window.width <= 2 * (kInset + kPatch) || window.height <= 2 * (kInset + kPatch) ||
      !desktop.Capture(window.x, window.y, window.width, window.height, shown)) {
    return false;
  }
  const Colour background = At(shown, kInset, kInset);
  if (window.x + kInset >= before.GetWidth() || window.y + kInset >= before.GetHeight() ||
      At(before, window.x + kInset, window.y + kInset) == background) {
    return false;
  }
  for (int y = kInset; y < kInset + kPatch; ++y) {
    for (int x = kInset; x < kInset + kPatch; ++x) {
      if (At(shown, x, y) != background) {
        return false;
      }
    }
  }
  for (int y = kInset; y < window.height - kInset; ++y) {
    for (int x = kInset; x < window.width - kInset; ++x) {
      if (At(shown, x, y) != background) {
        return true;
      }
    }
  }
  return false;
}

// Waits until the condition holds, checking it a few times a second; false when the time ran out first.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit = kScreenWait) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

void SavePicture(const CPixelBuffer& picture, const std::string& name) {
  std::vector<std::uint8_t> bytes;
  if (EncodeImage(ImageFormat::kPng, picture, bytes) == 0) {
    std::ofstream(BuildFile("tests/desktop-demo-" + name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

void SaveScreen(XDesktop& desktop, const std::string& name) {
  CPixelBuffer picture;
  if (desktop.Capture(0, 0, desktop.Width(), desktop.Height(), picture)) {
    SavePicture(picture, name);
  }
}

// WaitFor, keeping the screen as "stuck" when the wait ran out.
bool Reach(XDesktop& desktop, const std::function<bool()>& condition) {
  if (WaitFor(condition)) {
    return true;
  }
  SaveScreen(desktop, "stuck");
  return false;
}

// The staged demo in a folder of the test's own: the game's file is copied (it finds its data and its user data
// beside its own file, links resolved), the rest linked.
void StageDemo(const std::filesystem::path& stage, const std::filesystem::path& folder) {
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(stage)) {
    const std::filesystem::path name = entry.path().filename();
    if (name == "UserData") {
      continue;
    }
    if (name == "moonquill") {
      std::error_code error;
      std::filesystem::create_hard_link(entry.path(), folder / name, error);
      if (error) {
        std::filesystem::copy_file(entry.path(), folder / name);
      }
    } else {
      std::filesystem::create_symlink(entry.path(), folder / name);
    }
  }
}

// Under Xvfb: the game starts, shows its title (a first run cannot skip the opening), Start begins the prologue, F10
// drops the main menu down, its システム > 終了 asks the end box, whose はい ends the game.
void PlayTheDemoOnTheDesktop() {
  XDesktop desktop;
  ASSERT_TRUE(desktop.IsOpen()) << "no X display";
  ASSERT_TRUE(desktop.HasInput()) << "the X server has no XTEST extension";
  const std::filesystem::path stage = BuildFile("demo");
  ASSERT_TRUE(std::filesystem::exists(stage / "moonquill")) << "no staged demo in " << stage;
  TempFolder temp;
  StageDemo(stage, temp.Host());
  const std::filesystem::path suppressions = TestSourceDir().parent_path() / "scripts" / "lsan.supp";
  ASSERT_TRUE(std::filesystem::exists(suppressions));
  const std::filesystem::path output = temp.Host() / "game-output.txt";
  ChildProcess game({(temp.Host() / "moonquill").string()},
                    {{"MOONQUILL_HEADLESS", "0"},
                     {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1"},
                     {"LSAN_OPTIONS", "suppressions=" + suppressions.string() + ":print_suppressions=0"},
                     {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"},
                     // GTK's accessibility bridge loads as on a player's desktop.
                     {"NO_AT_BRIDGE", "0"}},
                    output);
  ASSERT_TRUE(game.Started());

  std::optional<XDesktop::TopWindow> window;
  ASSERT_TRUE(WaitFor([&] { return (window = desktop.GameWindow()).has_value(); })) << "no game window\n"
                                                                                    << ReadWhole(output);
  const int left = window->x;
  const int top = window->y;
  // The pointer away from the buttons: under it they would show their focus look.
  desktop.MoveTo(left + 10, top + 10);
  CPixelBuffer picture;
  const auto shows = [&](int x, int y, Colour colour) {
    return desktop.Capture(left, top, kGameWidth, kGameHeight, picture) && At(picture, x, y) == colour;
  };

  // The title's menu has faded in when Start's edge shows in its own colour.
  ASSERT_TRUE(Reach(desktop, [&] { return shows(301, 322, kButtonEdge); })) << "no title menu\n" << ReadWhole(output);
  SavePicture(picture, "title");
  desktop.Click(left + 400, top + 322);
  desktop.MoveTo(left + 10, top + 10);
  // The prologue: the control bar's AUTO button.
  ASSERT_TRUE(Reach(desktop, [&] { return shows(301, 586, kButtonEdge); })) << "no game screen\n" << ReadWhole(output);
  // The prologue's first words: light letters in the message window's first line.
  const auto speaks = [&] {
    if (!desktop.Capture(left, top, kGameWidth, kGameHeight, picture)) {
      return false;
    }
    for (int y = 430; y < 470; ++y) {
      for (int x = 60; x < 400; ++x) {
        const Colour colour = At(picture, x, y);
        if ((colour >> 16) >= 0xD0 && ((colour >> 8) & 0xFF) >= 0xD0 && (colour & 0xFF) >= 0xD0) {
          return true;
        }
      }
    }
    return false;
  };
  ASSERT_TRUE(Reach(desktop, speaks)) << "the prologue says nothing\n" << ReadWhole(output);
  SavePicture(picture, "game");

  // The windows of menus (the window system leaves them alone) and the others but the game's.
  const auto popups = [&] {
    int count = 0;
    for (const XDesktop::TopWindow& each : desktop.TopWindows()) {
      count += each.popup ? 1 : 0;
    }
    return count;
  };
  const auto firstPopup = [&]() -> std::optional<XDesktop::TopWindow> {
    for (const XDesktop::TopWindow& each : desktop.TopWindows()) {
      if (each.popup) {
        return each;
      }
    }
    return std::nullopt;
  };
  std::optional<XDesktop::TopWindow> box;
  const auto asked = [&] {
    for (const XDesktop::TopWindow& each : desktop.TopWindows()) {
      if (!each.popup && each.window != window->window) {
        box = each;
        return true;
      }
    }
    return false;
  };
  CPixelBuffer before;
  ASSERT_TRUE(desktop.Capture(0, 0, desktop.Width(), desktop.Height(), before));
  desktop.MoveTo(left + 400, top + 300);
  desktop.Key(XK_F10);
  std::optional<XDesktop::TopWindow> menu;
  ASSERT_TRUE(Reach(desktop, [&] { return (menu = firstPopup()).has_value(); })) << "F10 dropped no menu down\n"
                                                                                 << ReadWhole(output);
  // A key typed before the menu holds the keyboard would go to the game's window.
  ASSERT_TRUE(Reach(desktop, [&] { return IsDrawn(desktop, *menu, before); })) << "the menu was never drawn\n"
                                                                               << ReadWhole(output);
  SaveScreen(desktop, "menu");
  // システム(S) opens its menu, whose 終了(X) asks the end box.
  desktop.Key(XK_s);
  ASSERT_TRUE(Reach(desktop, [&] { return popups() >= 2; })) << "no システム menu\n" << ReadWhole(output);
  desktop.Key(XK_x);
  ASSERT_TRUE(Reach(desktop, asked)) << "the menu's 終了 asked nothing\n" << ReadWhole(output);
  ASSERT_TRUE(Reach(desktop, [&] { return IsDrawn(desktop, *box, before); })) << "the end box was never drawn\n"
                                                                              << ReadWhole(output);
  SaveScreen(desktop, "end-box");
  // はい(Y), the left of the box's two buttons along its bottom (No is its default button). A click: with no window
  // manager the box gets no keyboard focus.
  desktop.Click(box->x + box->width / 4, box->y + box->height - 16);

  const std::optional<int> status = game.Wait(std::chrono::seconds(60));
  const std::string text = ReadWhole(output);
  EXPECT_EQ(status, 0) << text;
  EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
  EXPECT_EQ(text.find("runtime error:"), std::string::npos) << text;
}

TEST(DesktopDemoTest, TheDemoPlayedOnTheDesktopEndsThroughItsMenuWithoutAReport) {
  if (std::getenv(kChildVariable) != nullptr) {
    PlayTheDemoOnTheDesktop();
    return;
  }
  RunTestUnderXvfb("DesktopDemoTest.TheDemoPlayedOnTheDesktopEndsThroughItsMenuWithoutAReport", kChildVariable);
}

}  // namespace
