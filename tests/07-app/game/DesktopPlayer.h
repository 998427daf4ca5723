#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "01-platform/ControlDialog.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/HeadlessRun.h"
#include "01-platform/PopupMenu.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/WindowMessages.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/CFrameTimer.h"
#include "07-app/Window.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameApplication.h"
#include "07-app/game/MainMenu.h"
#include "support/TempFolder.h"
#include "support/UserEnvironment.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "tests/07-app/game/DesktopGameRun.h"

// The game's main thread and the player's thread: work handed to the game runs in its next pass, and what the window
// shows is published every pass.
class GameHands {
 public:
  struct Seen {
    int displayMode = 0;
    int screenMode = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    std::uint32_t fps = 0;
    int passes = 0;
  };

  // Runs the work on the game's thread during a pass and waits for it; false when the run ended first or no pass
  // took it in time (a failure).
  bool OnGame(std::function<void(CGameApplication&)> work) {
    std::unique_lock lock(mutex_);
    queue_.push_back(std::move(work));
    const std::size_t target = ++asked_;
    if (!changed_.wait_for(lock, std::chrono::seconds(60), [&] { return done_ >= target || ended_; })) {
      ADD_FAILURE() << "the game ran no pass within 60 s to do the work handed over";
    }
    return done_ >= target;
  }
  // Waits until what the game shows fulfils the condition; false when it did not within a minute.
  bool Until(const std::function<bool(const Seen&)>& condition) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return condition(seen_); });
  }
  // Waits until the run ended; false when it did not within a minute.
  bool UntilEnded() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return ended_; });
  }
  Seen Now() {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

  // The game's side.
  void Pass(CGameApplication& application) {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
      std::function<void(CGameApplication&)> work = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      work(application);
      lock.lock();
      ++done_;
    }
    seen_.displayMode = CWindow::GetCurrentDisplayMode();
    seen_.screenMode = GetSystemConfig().ScreenMode;
    const platform::ScreenSize client = application.GetWindow().GetClientSize();
    seen_.clientWidth = client.width;
    seen_.clientHeight = client.height;
    seen_.fps = GetMainFrameTimer().GetFps();
    ++seen_.passes;
    changed_.notify_all();
  }
  void Ended() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void(CGameApplication&)>> queue_;
  std::size_t asked_ = 0;
  std::size_t done_ = 0;
  bool ended_ = false;
  Seen seen_;
};

// One start of the game on the desktop from the program folder `folder` (kept between starts: "bin/UserData" holds
// its settings), its passes handed to `hands`, until the run ends or the pass limit. Execute's result.
inline int StartGameOnTheDesktop(const TempFolder& folder, GameHands& hands, std::uint32_t passLimit = 100000) {
  setenv("MOONQUILL_HEADLESS", "0", 1);
  EXPECT_FALSE(platform::IsHeadlessRun());
  platform::WindowSystem& system = platform::GetWindowSystem();
  EXPECT_EQ(dynamic_cast<platform::HeadlessWindowSystem*>(&system), nullptr) << "the SDL window system runs";
  EXPECT_TRUE(platform::IsDesktopUiAvailable());
  if (!std::filesystem::exists(folder.Host() / "bin" / "moonquill")) {
    folder.Write("bin/moonquill", "");
  }
  // A start from another folder than the one before finds its own folders.
  ResetProgramFolderForTest();
  OverrideModuleFileNameForTest(folder.Engine() + "bin\\moonquill");
  platform::OverrideSpecialFolderRoot(folder.Host().string() + "/home");
  system.RegisterMenuResource(kMainMenuId);
  platform::RegisterMenu(kMainMenuId, MainMenuResource());

  CGameRuntimeBase runtime;
  DesktopGameDescription description;
  CGameApplication application(description, runtime);
  description.step = [&](int) { hands.Pass(application); };
  SetCurrentGameDescription(&description);
  application.SetPassLimit(passLimit);
  const int result = application.Execute();
  SetCurrentGameDescription(nullptr);
  hands.Ended();
  return result;
}

// A child's start: its own user environment, a window manager, the settings given, the game in its window.
struct GameDesktop {
  explicit GameDesktop(const std::string& config) {
    unsetenv("SDL_VIDEODRIVER");
    folder.Write("bin/UserData/Config.ini", config);
  }
  ScopedUserEnvironment user;
  TempFolder folder;
  ScopedWindowManager manager;
};

// The value of a setting line ("PosX\t\t\t= 100") in a settings file; empty when it has none.
inline std::string SettingOf(const std::string& file, const std::string& key) {
  const std::size_t at = file.find(key + "\t");
  if (at == std::string::npos) {
    return {};
  }
  const std::size_t value = file.find("= ", at);
  const std::size_t end = file.find("\r\n", value);
  return value == std::string::npos ? std::string() : file.substr(value + 2, end - value - 2);
}

// A window's place and size as "x,y WxH".
inline std::string Describe(const XTestInput::Geometry& g) {
  return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
         std::to_string(g.height);
}

// Waits until the condition holds; false when it did not within a minute.
inline bool WaitUntil(const std::function<bool()>& condition) {
  return XTestInput::WaitUntil(condition, std::chrono::seconds(60));
}

// Waits until the game's key state has the key down (or up), as the game took it from its input, and one more pass
// went by, so that what the key set off has run; false when it did not come within a minute.
inline bool GameSeesKey(GameHands& hands, int virtualKey, bool down) {
  const bool seen = WaitUntil([&] {
    std::atomic<bool> held{!down};
    return hands.OnGame([&](CGameApplication&) { held = platform::GetWindowSystem().IsKeyDown(virtualKey); }) &&
           held == down;
  });
  return seen && hands.OnGame([](CGameApplication&) {});
}

// The screen mode changed as the settings dialog changes it.
inline void ApplyScreenMode(GameHands& hands, int mode) {
  hands.OnGame([mode](CGameApplication&) {
    CSystemConfig edited = GetSystemConfig();
    edited.ScreenMode = mode;
    ApplySystemConfig(edited);
  });
}

// The game window once the game runs its passes; 0 (a failure) when it never showed.
inline XTestInput::WindowId WaitForGame(XTestInput& p, GameHands& hands) {
  const XTestInput::WindowId game = p.WaitForWindow("Moonquill", std::chrono::seconds(60));
  if (game == 0 || !hands.Until([](const GameHands::Seen& s) { return s.passes > 2; })) {
    ADD_FAILURE() << "the game window never showed";
    return 0;
  }
  return game;
}

// One start of the game from the folder with the player's hands on a thread of their own: `play` once the window
// shows (when it never does, the run is ended instead). Execute's result.
inline int PlayTheGame(const TempFolder& folder, GameHands& hands,
                       const std::function<void(XTestInput&, XTestInput::WindowId)>& play) {
  std::thread player([&] {
    XTestInput p;
    const XTestInput::WindowId game = WaitForGame(p, hands);
    if (game == 0) {
      hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
      return;
    }
    play(p, game);
  });
  const int result = StartGameOnTheDesktop(folder, hands);
  player.join();
  return result;
}

// Done once the game and the window manager have both handled everything before: two passes of the game (the second
// began after the first was done, with what the desktop had sent taken), then a round trip through the window
// manager, which takes requests in order (what the game asked of it in those passes too), then two passes again for
// what the window manager sent back.
inline void Settle(XTestInput& p, XTestInput::WindowId game, GameHands& hands) {
  hands.OnGame([](CGameApplication&) {});
  hands.OnGame([](CGameApplication&) {});
  EXPECT_TRUE(p.WindowManagerRoundTrip(game, std::chrono::seconds(30))) << "no round trip through the window manager";
  hands.OnGame([](CGameApplication&) {});
  hands.OnGame([](CGameApplication&) {});
}

// Keys as a player types them: Alt held over the letters when asked. Whoever takes them (the game window, a menu
// that holds the keyboard) takes them in this order.
inline void Type(XTestInput& p, const std::vector<unsigned long>& keys, bool alt = false) {
  if (alt) {
    p.Key(XTestInput::kAltLeft, true);
  }
  for (const unsigned long key : keys) {
    p.Tap(key);
  }
  if (alt) {
    p.Key(XTestInput::kAltLeft, false);
  }
}

// Done once the keys reach the game: it saw a Shift go down (pressed again until it did: a menu that closes lets go
// of the keyboard a moment after it left the screen, and keys before that go to it) and come up.
inline bool KeysReachTheGame(XTestInput& p, XTestInput::WindowId game, GameHands& hands) {
  p.Focus(game);
  const bool down = WaitUntil([&] {
    p.Key(XTestInput::kShiftLeft, true);
    std::atomic<bool> held{false};
    return hands.OnGame([&held](CGameApplication&) {
      held = platform::GetWindowSystem().IsKeyDown(platform::VK_SHIFT);
    }) && held;
  });
  p.Key(XTestInput::kShiftLeft, false);
  return down && GameSeesKey(hands, platform::VK_SHIFT, false);
}

// Alt+Enter in the game window, once keys reach it.
inline void AltEnter(XTestInput& p, XTestInput::WindowId game, GameHands& hands) {
  EXPECT_TRUE(KeysReachTheGame(p, game, hands)) << "no key reaches the game for Alt+Enter";
  Type(p, {XTestInput::kReturn}, true);
}

// The item a player picks from the menu F10 opens (the menu shows, and its choice is this command), with the hook that
// picks it: SetPopupMenuShownHook([] { return gMenuChoice.exchange(0); }).
inline std::atomic<int> gMenuChoice{0};

// F10 in the game window, once keys reach it, and the player's pick from the menu that drops down: done once the
// menu took the pick and closed.
inline void Menu(XTestInput& p, XTestInput::WindowId game, GameHands& hands, int command) {
  gMenuChoice = command;
  EXPECT_TRUE(KeysReachTheGame(p, game, hands)) << "no key reaches the game for the command " << command;
  p.Tap(0xFFC7);  // F10
  EXPECT_TRUE(XTestInput::WaitUntil([] { return gMenuChoice == 0; }, std::chrono::seconds(30)))
      << "F10 opened no menu within 30 s for the command " << command;
  EXPECT_TRUE(p.WaitForNoMenu(std::chrono::seconds(30))) << "the menu stayed open 30 s after its pick " << command;
}

// Whether the window manager holds the window neither at full screen nor maximised.
inline bool IsPlainWindow(XTestInput& p, XTestInput::WindowId game) {
  return !p.HasWindowState(game, "_NET_WM_STATE_FULLSCREEN") &&
         !p.HasWindowState(game, "_NET_WM_STATE_MAXIMIZED_VERT") &&
         !p.HasWindowState(game, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

// Answers the window of that title (a box or a viewer) with the keys once it shows; false when it never did.
inline bool Answer(XTestInput& p, const std::string& title, const std::vector<unsigned long>& keys, bool alt = false) {
  const XTestInput::WindowId shown = p.WaitForWindow(title, std::chrono::seconds(30));
  if (shown == 0) {
    return false;
  }
  p.Focus(shown);
  Type(p, keys, alt);
  if (!XTestInput::WaitUntil([&] { return p.FindWindow(title) == 0; }, std::chrono::seconds(30))) {
    ADD_FAILURE() << "\"" << title << "\" stayed open 30 s after the keys";
    return false;
  }
  return true;
}
