#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

#include "01-platform/PopupMenu.h"
#include "07-app/game/ScreenModes.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

using namespace platform;

constexpr const char* kTakenChild = "MQ_ALT_SHORTCUTS_TAKEN_CHILD";
constexpr const char* kChordsChild = "MQ_ALT_SHORTCUTS_CHORDS_CHILD";
constexpr const char* kUnseenChild = "MQ_ALT_SHORTCUTS_UNSEEN_CHILD";

// The window manager's Alt shortcuts as desktops commonly bind them (jwm moves a window on Alt+drag by itself).
constexpr const char* kAltBindings =
    "  <Key mask=\"A\" key=\"F4\">close</Key>\n  <Key mask=\"A\" key=\"F10\">maximize</Key>\n";
constexpr const char* kQuitQuestion = "終了確認";

// The window menus that opened from the keyboard (each is dismissed at once).
std::atomic<int> gKeyMenusOpened{0};

// The desktop's screen: one with full screens at a resolution, so that the window offers a maximise box.
constexpr const char* kScreen = "800x600x24";

// A child's desktop: its own user, the window manager with the Alt shortcuts, a 640x480 window whose maximise goes
// to the virtual full screen, and the window menus counted.
struct AltDesktop {
  AltDesktop() : manager(kAltBindings) {
    unsetenv("SDL_VIDEODRIVER");
    folder.Write("bin/UserData/Config.ini", "Width\t= 640\r\nHeight\t= 480\r\nFullMode\t= 5\r\n");
    gKeyMenusOpened = 0;
    SetPopupMenuShownHook([] {
      ++gKeyMenusOpened;
      return 0;
    });
  }
  ~AltDesktop() { SetPopupMenuShownHook({}); }
  ScopedUserEnvironment user;
  TempFolder folder;
  ScopedWindowManager manager;
};

bool InFullScreen(const GameHands::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }
bool InWindow(const GameHands::Seen& s) { return s.displayMode == kDisplayModeWindow; }

// The window manager takes Alt+drag and Alt+F10 (key by key, the game seeing Alt go down before F10): the window
// moves and goes to full screen, and no window menu opens when Alt comes up. A lone Alt opens it.
void RunTakenChild() {
  AltDesktop desktop;
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  GameHands hands;
  const int result = PlayTheGame(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    p.Focus(game);
    const XTestInput::Geometry before = p.GetGeometry(game);
    const int x = before.x + before.width / 2;
    const int y = before.y + before.height / 2;
    p.MoveTo(x, y);
    p.Key(XTestInput::kAltLeft, true);
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, true)) << "the game never saw Alt";
    p.Button(XTestInput::kLeftButton, true);
    // The pointer goes on moving until the window follows it.
    int step = 0;
    EXPECT_TRUE(WaitUntil([&] {
      step = std::min(step + 1, 40);
      p.MoveTo(x + step, y + step);
      return p.GetGeometry(game).x != before.x;
    })) << "Alt+drag moved no window";
    p.Button(XTestInput::kLeftButton, false);
    p.Key(XTestInput::kAltLeft, false);
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, false));
    EXPECT_EQ(gKeyMenusOpened, 0) << "Alt+drag opened the window menu";

    p.Tap(XTestInput::kAltLeft);
    EXPECT_TRUE(WaitUntil([] { return gKeyMenusOpened == 1; })) << "a lone Alt opened no window menu";
    EXPECT_TRUE(p.WaitForNoMenu(std::chrono::seconds(60)));

    p.Focus(game);
    p.Key(XTestInput::kAltLeft, true);
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, true)) << "the game never saw Alt";
    p.Tap(XTestInput::kF10);
    EXPECT_TRUE(hands.Until(InFullScreen)) << "the window manager's Alt+F10 brought no full screen";
    p.Key(XTestInput::kAltLeft, false);
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, false));
    EXPECT_EQ(gKeyMenusOpened, 1) << "Alt+F10 opened the window menu";
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
}

TEST(AltShortcutsDesktopTest, AltShortcutsTheWindowManagerTakesOpenNoWindowMenuALoneAltDoes) {
  RunOnXvfb("AltShortcutsDesktopTest.AltShortcutsTheWindowManagerTakesOpenNoWindowMenuALoneAltDoes", kTakenChild,
            RunTakenChild, kScreen);
}

// A client that takes Alt+click by a passive grab on the window itself (as some window managers take their
// Alt+drag; here the test's, on a desktop without one): the window sees neither the press nor a grab, only the press
// the server reports to every listener. Alt held across such a click opens no window menu; a lone Alt after it does.
void RunUnseenChild() {
  unsetenv("SDL_VIDEODRIVER");
  ScopedUserEnvironment user;
  TempFolder folder;
  folder.Write("bin/UserData/Config.ini", "Width\t= 640\r\nHeight\t= 480\r\n");
  gKeyMenusOpened = 0;
  SetPopupMenuShownHook([] {
    ++gKeyMenusOpened;
    return 0;
  });
  GameHands hands;
  const int result = PlayTheGame(folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    XTestInput taker;
    taker.TakeAltClicks(game);
    p.Focus(game);
    const XTestInput::Geometry at = p.GetGeometry(game);
    p.MoveTo(at.x + at.width / 2, at.y + at.height / 2);
    for (const bool released : {true, false}) {
      SCOPED_TRACE(released ? "the button let go before Alt" : "Alt let go before the button");
      const int menus = gKeyMenusOpened;
      p.Key(XTestInput::kAltLeft, true);
      EXPECT_TRUE(GameSeesKey(hands, VK_MENU, true)) << "the game never saw Alt";
      p.Button(XTestInput::kLeftButton, true);
      if (released) {
        p.Button(XTestInput::kLeftButton, false);
      }
      p.Key(XTestInput::kAltLeft, false);
      EXPECT_TRUE(GameSeesKey(hands, VK_MENU, false));
      p.Button(XTestInput::kLeftButton, false);
      EXPECT_EQ(gKeyMenusOpened, menus) << "an Alt+click the window never saw opened the window menu";
    }

    const int menus = gKeyMenusOpened;
    p.Tap(XTestInput::kAltLeft);
    EXPECT_TRUE(WaitUntil([menus] { return gKeyMenusOpened == menus + 1; })) << "a lone Alt opened no window menu";
    EXPECT_TRUE(p.WaitForNoMenu(std::chrono::seconds(60)));
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
  SetPopupMenuShownHook({});
}

TEST(AltShortcutsDesktopTest, AnAltClickTheWindowNeverSawOpensNoWindowMenu) {
  RunOnXvfb("AltShortcutsDesktopTest.AnAltClickTheWindowNeverSawOpensNoWindowMenu", kUnseenChild, RunUnseenChild);
}

// Alt shortcuts sent as one chord (all their key events at once, as automation and remote desktops send them):
// Alt+F10 goes to full screen through the window manager without the window menu, Alt+Enter goes back to the window
// (its keys let go in the order they went down, as xdotool sends it) and again to full screen (let go the other way),
// Alt+F4 asks the quit question, which offers no close button and belongs to the game's window, and no menu opened.
void RunChordsChild() {
  AltDesktop desktop;
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  GameHands hands;
  const int result = PlayTheGame(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    p.Focus(game);
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, false));
    p.Chord({XTestInput::kAltLeft, XTestInput::kF10});
    EXPECT_TRUE(hands.Until(InFullScreen)) << "Alt+F10 brought no full screen";
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, false));

    p.Chord({XTestInput::kAltLeft, XTestInput::kReturn}, XTestInput::Release::kInOrder);
    EXPECT_TRUE(hands.Until(InWindow)) << "Alt+Enter let go in its keys' order brought no window back";
    p.Focus(game);
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, false));
    p.Chord({XTestInput::kAltLeft, XTestInput::kReturn});
    EXPECT_TRUE(hands.Until(InFullScreen)) << "Alt+Enter brought no full screen";
    EXPECT_TRUE(GameSeesKey(hands, VK_MENU, false));

    p.Chord({XTestInput::kAltLeft, XTestInput::kF4});
    const XTestInput::WindowId box = p.WaitForWindow(kQuitQuestion, std::chrono::seconds(60));
    ASSERT_NE(box, 0u) << "Alt+F4 asked nothing";
    EXPECT_FALSE(p.AllowsWindowAction(box, "_NET_WM_ACTION_CLOSE")) << "the quit question offers a close button";
    EXPECT_TRUE(p.AllowsWindowAction(box, "_NET_WM_ACTION_MOVE"));
    // It belongs to the game's window: the window manager keeps it in front of the full screen, and the desktop's
    // panels behind both.
    EXPECT_EQ(p.OwnerOf(box), game) << "the quit question is not tied to the game's window";
    p.Focus(box);
    p.Key(XTestInput::kAltLeft, true);
    p.Tap('y');
    p.Key(XTestInput::kAltLeft, false);
    p.Sync();
    if (!hands.UntilEnded()) {
      ADD_FAILURE() << "はい did not end the game";
      hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gKeyMenusOpened, 0) << "a chord opened the window menu";
}

TEST(AltShortcutsDesktopTest, AltShortcutsSentAsOneChordWorkAndOpenNoWindowMenu) {
  RunOnXvfb("AltShortcutsDesktopTest.AltShortcutsSentAsOneChordWorkAndOpenNoWindowMenu", kChordsChild, RunChordsChild,
            kScreen);
}

}  // namespace
