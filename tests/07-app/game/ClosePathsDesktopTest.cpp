#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "01-platform/PopupMenu.h"
#include "01-platform/WindowSystem.h"
#include "07-app/MessageListener.h"
#include "07-app/game/MainMenu.h"
#include "07-app/game/ScreenModes.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

using namespace platform;

constexpr const char* kAltCloseChild = "MQ_CLOSE_PATHS_ALT_CLOSE_CHILD";
constexpr const char* kCloseWhileAskingChild = "MQ_CLOSE_PATHS_WHILE_ASKING_CHILD";
constexpr const char* kTwoClosesChild = "MQ_CLOSE_PATHS_TWO_CLOSES_CHILD";
constexpr const char* kTerminateBoxChild = "MQ_CLOSE_PATHS_TERMINATE_BOX_CHILD";
constexpr const char* kTerminateMenuChild = "MQ_CLOSE_PATHS_TERMINATE_MENU_CHILD";
constexpr const char* kVirtualNoChild = "MQ_CLOSE_PATHS_VIRTUAL_NO_CHILD";
constexpr const char* kModalKeysChild = "MQ_CLOSE_PATHS_MODAL_KEYS_CHILD";

constexpr const char* kQuitBox = "終了確認";

// Counts the window menus that opened (a menu the player never asked for shows here).
std::atomic<int> gMenusShown{0};
// Counts the close requests from the desktop that reached the game's window system.
std::atomic<int> gCloseRequests{0};

// Records the game's activation messages: WM_ACTIVATEAPP with 0 says the game lost the desktop.
class ActivationRecorder : public CMessageListener {
 public:
  int HandleMessage(WindowHandle, std::uint32_t message, WPARAM wParam, LPARAM) override {
    if (message == WM_ACTIVATEAPP && wParam == 0) {
      ++deactivations;
    }
    return 0;
  }
  std::atomic<int> deactivations{0};
};

// Learns that the run ended from the game's last message to its window (WM_DESTROY), without waiting for it.
class RunEndRecorder : public CMessageListener {
 public:
  int HandleMessage(WindowHandle, std::uint32_t message, WPARAM, LPARAM) override {
    if (message == WM_DESTROY) {
      ended = true;
    }
    return 0;
  }
  // Ahead of the game's own listeners.
  void Listen(GameHands& hands) {
    hands.OnGame([this](CGameApplication& application) { application.GetWindow().GetListenerChain().Add(100, this); });
  }
  std::atomic<bool> ended{false};
};

// Answers the quit box with Alt and the letter; false when it never showed.
bool AnswerQuitBox(XTestInput& p, unsigned long letter) {
  const XTestInput::WindowId box = p.WaitForWindow(kQuitBox, std::chrono::seconds(60));
  if (box == 0) {
    return false;
  }
  p.Focus(box);
  p.Key(XTestInput::kAltLeft, true);
  p.Tap(letter);
  p.Key(XTestInput::kAltLeft, false);
  p.Sync();
  return true;
}

// After いいえ: the box is gone and the player's focus is back in the game.
void BackInTheGame(XTestInput& p, XTestInput::WindowId game) {
  EXPECT_TRUE(WaitUntil([&] { return p.FindWindow(kQuitBox) == 0; })) << "the quit box stayed";
  p.Focus(game);
}

// Waits until the game took every key back up (its passes run again after a box) and one more pass went by, so
// that whatever the last key release set off has run.
bool KeysSettled(GameHands& hands) {
  const bool up = WaitUntil([&] {
    std::atomic<bool> held{true};
    return hands.OnGame([&held](CGameApplication&) { held = GetWindowSystem().IsKeyDown(VK_MENU); }) && !held;
  });
  return up && hands.OnGame([](CGameApplication&) {});
}

// Alt+F4 on a desktop whose window manager takes the F4: the game sees Alt go down, the close request, and Alt come
// up. The quit box asks; いいえ leaves the game without its window menu, はい ends it, no menu either.
void RunAltCloseChild() {
  GameDesktop desktop("");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  SetPopupMenuShownHook([] {
    ++gMenusShown;
    return 0;
  });
  GameHands hands;
  const int result = PlayTheGame(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    for (const unsigned long answer : {'n', 'y'}) {
      p.Focus(game);
      EXPECT_TRUE(KeysSettled(hands));
      p.Key(XTestInput::kAltLeft, true);
      p.Sync();
      EXPECT_TRUE(WaitUntil([&] {
        std::atomic<bool> held{false};
        return hands.OnGame([&held](CGameApplication&) { held = GetWindowSystem().IsKeyDown(VK_MENU); }) && held;
      })) << "the game never saw Alt";
      p.AskWindowManager(game, XTestInput::WindowRequest::kClose);
      const XTestInput::WindowId box = p.WaitForWindow(kQuitBox, std::chrono::seconds(60));
      EXPECT_NE(box, 0u) << "the close asked nothing";
      p.Key(XTestInput::kAltLeft, false);
      p.Sync();
      EXPECT_TRUE(AnswerQuitBox(p, answer));
      if (answer == 'n') {
        BackInTheGame(p, game);
        EXPECT_TRUE(KeysSettled(hands));
        EXPECT_EQ(gMenusShown, 0) << "いいえ: the window menu opened over the game";
        EXPECT_EQ(p.FindWindow(kQuitBox), 0u);
      }
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gMenusShown, 0) << "はい: the game ran on into its window menu";
  SetPopupMenuShownHook({});
}

TEST(ClosePathsDesktopTest, AltF4TakenByTheWindowManagerAsksAndOpensNoWindowMenu) {
  RunOnXvfb("ClosePathsDesktopTest.AltF4TakenByTheWindowManagerAsksAndOpensNoWindowMenu", kAltCloseChild,
            RunAltCloseChild, "800x600x24");
}

// PlayTheGame with a player that returns false when a failure left the run going (a quit box up, the game running
// on): a logout then ends it without asking.
int PlayUntilTheEnd(const TempFolder& folder, GameHands& hands,
                    const std::function<bool(XTestInput&, XTestInput::WindowId)>& play) {
  return PlayTheGame(folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    if (!play(p, game)) {
      kill(getpid(), SIGTERM);
      EXPECT_TRUE(hands.UntilEnded()) << "the logout did not end the game either";
    }
  });
}

// Asks the window manager to close the game that many times, as the player's clicks on the close box do; false (a
// failure) when the requests did not all reach the game.
bool AskToClose(XTestInput& p, XTestInput::WindowId game, int times) {
  const int before = gCloseRequests;
  for (int i = 0; i < times; ++i) {
    p.AskWindowManager(game, XTestInput::WindowRequest::kClose);
  }
  p.Sync();
  const bool reached = WaitUntil([&] { return gCloseRequests >= before + times; });
  EXPECT_TRUE(reached) << "the close requests did not reach the game: " << gCloseRequests - before << " of " << times;
  return reached;
}

// The quit box; 0 (a failure) when it never showed.
XTestInput::WindowId WaitForQuitBox(XTestInput& p) {
  const XTestInput::WindowId box = p.WaitForWindow(kQuitBox, std::chrono::seconds(60));
  EXPECT_NE(box, 0u) << "the close asked nothing";
  return box;
}

// A quit box other than the one given; 0 when there is none.
XTestInput::WindowId AnotherQuitBox(XTestInput& p, XTestInput::WindowId box) {
  const XTestInput::WindowId now = p.FindWindow(kQuitBox);
  return now != box ? now : 0;
}

// After はい answered the quit box: true once the run ended; a failure that names what came instead (another quit
// box: `again`) when it did not.
bool YesEndedTheRun(XTestInput& p, XTestInput::WindowId box, const RunEndRecorder& end, const char* again) {
  WaitUntil([&] { return end.ended || AnotherQuitBox(p, box) != 0; });
  if (end.ended) {
    return true;
  }
  ADD_FAILURE() << "はい did not end the game" << (AnotherQuitBox(p, box) != 0 ? std::string(": ") + again : "");
  return false;
}

// Closes the game, asks twice more once its quit box is up (waiting until those requests reached the game while the
// box was up), and answers the box: the box, or 0 (a failure). `passes`: the game's passes while the box was up, as
// it runs none then.
XTestInput::WindowId CloseTwiceMoreAndAnswer(XTestInput& p, GameHands& hands, XTestInput::WindowId game,
                                             unsigned long answer, int& passes) {
  if (!AskToClose(p, game, 1)) {
    return 0;
  }
  const XTestInput::WindowId box = WaitForQuitBox(p);
  passes = hands.Now().passes;
  return box != 0 && AskToClose(p, game, 2) && AnswerQuitBox(p, answer) ? box : 0;
}

// The window's close box asked again and again while the quit box is up: the window system drops those requests, so
// いいえ leaves the game running with nothing more asked, and はい ends it once.
void RunCloseWhileAskingChild() {
  GameDesktop desktop("");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  SetCloseRequestHook([] { ++gCloseRequests; });
  GameHands hands;
  RunEndRecorder end;
  const int result = PlayUntilTheEnd(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    end.Listen(hands);
    int passes = 0;
    const XTestInput::WindowId no = CloseTwiceMoreAndAnswer(p, hands, game, 'n', passes);
    if (no == 0) {
      return false;
    }
    // Back in the game, a close taken while the box was up would ask again before the game's next pass.
    EXPECT_TRUE(WaitUntil([&] { return p.FindWindow(kQuitBox) != no; })) << "the quit box stayed";
    p.Focus(game);
    const bool settled = WaitUntil([&] { return hands.Now().passes > passes || AnotherQuitBox(p, no) != 0; });
    if (AnotherQuitBox(p, no) != 0) {
      ADD_FAILURE() << "a close requested while the quit box was up asked again after いいえ";
      return false;
    }
    if (!settled) {
      ADD_FAILURE() << "the game ran no pass after いいえ";
      return false;
    }
    const XTestInput::WindowId yes = CloseTwiceMoreAndAnswer(p, hands, game, 'y', passes);
    return yes != 0 && YesEndedTheRun(p, yes, end, "a close requested while the quit box was up asked again");
  });
  SetCloseRequestHook({});
  EXPECT_EQ(result, 0);
}

TEST(ClosePathsDesktopTest, ClosesWhileTheQuitBoxIsUpAskNothingMoreAfterNoOrYes) {
  RunOnXvfb("ClosePathsDesktopTest.ClosesWhileTheQuitBoxIsUpAskNothingMoreAfterNoOrYes", kCloseWhileAskingChild,
            RunCloseWhileAskingChild, "800x600x24");
}

// Two close requests the game takes in one pass (the window system posts each as the close box's command): the first
// asks, and once はい answered it the run is ending, so the second asks nothing.
void RunTwoClosesChild() {
  GameDesktop desktop("");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  GameHands hands;
  RunEndRecorder end;
  const int result = PlayUntilTheEnd(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId) {
    end.Listen(hands);
    hands.OnGame([](CGameApplication& application) {
      for (int i = 0; i < 2; ++i) {
        GetWindowSystem().PostMessage(application.GetWindow().GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
    });
    const XTestInput::WindowId box = WaitForQuitBox(p);
    return box != 0 && AnswerQuitBox(p, 'y') && YesEndedTheRun(p, box, end, "the second close asked again");
  });
  EXPECT_EQ(result, 0);
}

TEST(ClosePathsDesktopTest, TwoClosesInOnePassAskOnceAndYesEndsTheGame) {
  RunOnXvfb("ClosePathsDesktopTest.TwoClosesInOnePassAskOnceAndYesEndsTheGame", kTwoClosesChild, RunTwoClosesChild,
            "800x600x24");
}

// A logout (SIGTERM) while the game holds a modal loop: the program ends without asking and writes its settings.
void RunTerminateChild(bool menu) {
  GameDesktop desktop("IsValidExitDialog\t= true\r\n");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  GameHands hands;
  const int result = PlayTheGame(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    if (menu) {
      p.Focus(game);
      EXPECT_TRUE(KeysSettled(hands));
      p.Tap(0xFFC7);  // F10
      ASSERT_TRUE(p.WaitForMenu(std::chrono::seconds(60))) << "F10 opened no menu";
    } else {
      p.AskWindowManager(game, XTestInput::WindowRequest::kClose);
      ASSERT_NE(p.WaitForWindow(kQuitBox, std::chrono::seconds(60)), 0u);
    }
    kill(getpid(), SIGTERM);
    if (!hands.UntilEnded()) {
      ADD_FAILURE() << "the logout did not end the game";
      if (menu) {
        p.Tap(XTestInput::kEscape);
      } else {
        AnswerQuitBox(p, 'y');
      }
    }
  });
  EXPECT_EQ(result, 0);
  const std::string config = desktop.folder.Read("bin/UserData/Config.ini");
  EXPECT_EQ(config.rfind("// System Config\r\n", 0), 0u) << "the settings were not written: " << config;
}

TEST(ClosePathsDesktopTest, ALogoutWhileTheQuitBoxIsUpEndsTheGame) {
  RunOnXvfb(
      "ClosePathsDesktopTest.ALogoutWhileTheQuitBoxIsUpEndsTheGame", kTerminateBoxChild,
      [] { RunTerminateChild(false); }, "800x600x24");
}

TEST(ClosePathsDesktopTest, ALogoutWhileTheWindowMenuIsOpenEndsTheGame) {
  RunOnXvfb(
      "ClosePathsDesktopTest.ALogoutWhileTheWindowMenuIsOpenEndsTheGame", kTerminateMenuChild,
      [] { RunTerminateChild(true); }, "800x600x24");
}

// In the virtual full screen, the quit box answered いいえ: the focus went to the game's own box and came back, so
// the game never lost the desktop; it stays shown, not minimised.
void RunVirtualNoChild() {
  GameDesktop desktop("ScreenMode\t= 5\r\nFullMode\t= 5\r\n");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  GameHands hands;
  ActivationRecorder recorder;
  const int result = PlayTheGame(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    EXPECT_TRUE(hands.Until([](const GameHands::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }));
    hands.OnGame(
        [&recorder](CGameApplication& application) { application.GetWindow().GetListenerChain().Add(0, &recorder); });
    p.Focus(game);
    EXPECT_TRUE(KeysSettled(hands));
    p.AskWindowManager(game, XTestInput::WindowRequest::kClose);
    EXPECT_TRUE(AnswerQuitBox(p, 'n'));
    BackInTheGame(p, game);
    EXPECT_TRUE(KeysSettled(hands));
    bool minimised = true;
    hands.OnGame([&minimised](CGameApplication& application) {
      minimised =
          application.GetWindow().IsMinimized() || GetWindowSystem().IsIconic(application.GetWindow().GetHWND());
    });
    EXPECT_FALSE(minimised) << "いいえ minimised the game";
    EXPECT_EQ(recorder.deactivations, 0) << "the game's own box was taken for another program";
    EXPECT_FALSE(p.HasWindowState(game, "_NET_WM_STATE_HIDDEN"));
    EXPECT_EQ(hands.Now().displayMode, kDisplayModeVirtualFullScreen);
    hands.OnGame([&recorder](CGameApplication& application) {
      application.GetWindow().GetListenerChain().Remove(&recorder);
      application.SetRunning(false);
    });
  });
  EXPECT_EQ(result, 0);
}

TEST(ClosePathsDesktopTest, NoOnTheQuitBoxInTheVirtualFullScreenLeavesTheGameShownAndActive) {
  RunOnXvfb("ClosePathsDesktopTest.NoOnTheQuitBoxInTheVirtualFullScreenLeavesTheGameShownAndActive", kVirtualNoChild,
            RunVirtualNoChild, "800x600x24");
}

// A box or dialog keeps the keys: a click on the game window beside it (the window takes no input under it) leaves
// it the keys, so that Return answers the quit box with its default いいえ and Escape cancels the settings dialog;
// Escape answers the quit box いいえ as every question does. The game goes on after each.
void RunModalKeysChild() {
  GameDesktop desktop("");
  ASSERT_TRUE(desktop.manager.IsRunning()) << desktop.manager.Output();
  SetPopupMenuShownHook([] { return gMenuChoice.exchange(0); });
  GameHands hands;
  RunEndRecorder end;
  const int result = PlayUntilTheEnd(desktop.folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    end.Listen(hands);
    // A click on the game window beside the box or dialog, once that took the keys back.
    const auto clickBeside = [&](XTestInput::WindowId shown) {
      const XTestInput::Geometry window = p.GetGeometry(game);
      p.MoveTo(window.x + 20, window.y + 20);
      p.Click(XTestInput::kLeftButton);
      // The window manager has handled the click (it gave the game window the focus) once a request after it came
      // back; then the box or dialog takes the focus back.
      EXPECT_TRUE(p.WindowManagerRoundTrip(game, std::chrono::seconds(30)));
      const bool back = WaitUntil([&] { return p.HasFocus(shown); });
      EXPECT_TRUE(back) << "the click on the game window took the keys";
      return back;
    };
    const auto askToClose = [&] { p.AskWindowManager(game, XTestInput::WindowRequest::kClose); };
    const struct {
      const char* what;
      const char* title;
      std::function<void()> open;
      std::function<bool(XTestInput::WindowId shown)> answer;
    } kAnswers[] = {
        {"the quit box: a click on the game window, then Return", kQuitBox, askToClose,
         [&](XTestInput::WindowId shown) { return clickBeside(shown) && (p.Tap(XTestInput::kReturn), true); }},
        {"the quit box: Escape", kQuitBox, askToClose,
         [&](XTestInput::WindowId) {
           p.Tap(XTestInput::kEscape);
           return true;
         }},
        {"the settings dialog: a click on the game window, then Escape", "詳細設定",
         [&] { Menu(p, game, hands, kCmdSettings); },
         [&](XTestInput::WindowId shown) { return clickBeside(shown) && (p.Tap(XTestInput::kEscape), true); }},
    };
    for (const auto& answer : kAnswers) {
      SCOPED_TRACE(answer.what);
      p.Focus(game);
      if (!KeysSettled(hands)) {
        ADD_FAILURE() << "the game took no pass";
        return false;
      }
      answer.open();
      const XTestInput::WindowId shown = p.WaitForWindow(answer.title, std::chrono::seconds(60));
      if (shown == 0) {
        ADD_FAILURE() << "it never showed";
        return false;
      }
      // The player answers what holds the keys (a focus the test gave the game window before outdates the window
      // manager's own).
      p.Focus(shown);
      if (!WaitUntil([&] { return p.HasFocus(shown); }) || !answer.answer(shown)) {
        return false;
      }
      if (!WaitUntil([&] { return p.FindWindow(answer.title) == 0; })) {
        ADD_FAILURE() << "it stayed";
        return false;
      }
      // Back to the game, as a player clicks into it: an inactive game pauses.
      p.Focus(game);
      const int passes = hands.Now().passes;
      EXPECT_TRUE(hands.Until([&](const GameHands::Seen& s) { return s.passes > passes + 2; }))
          << "the game did not go on";
      EXPECT_FALSE(end.ended) << "the answer ended the game";
    }
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
    return true;
  });
  EXPECT_EQ(result, 0);
  SetPopupMenuShownHook({});
}

TEST(ClosePathsDesktopTest, BoxesAndDialogsKeepTheKeysAndEscapeAnswersTheQuitBoxNo) {
  RunOnXvfb("ClosePathsDesktopTest.BoxesAndDialogsKeepTheKeysAndEscapeAnswersTheQuitBoxNo", kModalKeysChild,
            RunModalKeysChild);
}

}  // namespace
