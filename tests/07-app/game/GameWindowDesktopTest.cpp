#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "01-platform/Process.h"
#include "01-platform/WindowMessages.h"
#include "02-base/system/CFrameTimer.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/Window.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameWindow.h"
#include "07-app/game/ScreenModes.h"
#include "07-app/game/WindowSizing.h"
#include "07-app/userdata/UserDataFolder.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/diagnosis/DiagnosisTestSupport.h"
#include "tests/07-app/game/DesktopGameRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

using namespace platform;

constexpr const char* kSessionChild = "MQ_GAME_WINDOW_DESKTOP_CHILD";

// What would have started: the desktop's opener and the volume control are recorded, nothing runs.
class RecordingLauncher : public IProcessLauncher {
 public:
  RecordingLauncher() : previous_(SetProcessLauncher(this)) {}
  ~RecordingLauncher() override { SetProcessLauncher(previous_); }
  std::optional<ProcessId> Start(const std::vector<std::string>& argv) override {
    const std::lock_guard lock(mutex_);
    started_.push_back(argv);
    return 4242;
  }
  int Wait(ProcessId) override { return 0; }
  void Detach(ProcessId) override {}
  std::vector<std::vector<std::string>> Started() {
    const std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  IProcessLauncher* previous_;
  std::mutex mutex_;
  std::vector<std::vector<std::string>> started_;
};

class RecordingNoiseCut : public INoiseCutBuffer {
 public:
  explicit RecordingNoiseCut(std::atomic<int>& playing) : playing_(playing) {}
  void Play() override { playing_ = 1; }
  void Stop() override { playing_ = 0; }

 private:
  std::atomic<int>& playing_;
};

class NoiseCutRuntime : public CGameRuntimeBase {
 public:
  std::unique_ptr<INoiseCutBuffer> CreateNoiseCutBuffer() override {
    return std::make_unique<RecordingNoiseCut>(playing);
  }
  std::atomic<int> playing{-1};
};

// The game as the player meets it, with the test's hands on the main thread.
using Session = GameHands;

constexpr std::chrono::seconds kScreenWait{30};

// Whether the screen comes to fulfil the condition within 30 s: what a change shows takes its time on a loaded
// machine.
bool ScreenComesTo(const std::function<bool()>& condition) { return XTestInput::WaitUntil(condition, kScreenWait); }

// Waits until the window manager holds the window as a plain window again, after the game left a full screen.
void ComesBackAsAWindow(XTestInput& p, XTestInput::WindowId game) {
  EXPECT_TRUE(ScreenComesTo([&] { return IsPlainWindow(p, game); })) << "the window manager still holds a full screen";
}

// Waits until the window covers the 800x600 screen.
void CoversTheScreen(XTestInput& p, XTestInput::WindowId game) {
  EXPECT_TRUE(ScreenComesTo([&] {
    return p.GetGeometry(game) == XTestInput::Geometry{0, 0, 800, 600};
  })) << "the full screen covers the screen";
}

// Gives the game window the focus, as a player clicks into it, and waits until the game runs its passes: an inactive
// game pauses, and keys typed before it is active again would find it asleep.
void Activate(XTestInput& p, XTestInput::WindowId game, Session& session) {
  p.Focus(game);
  session.OnGame([](CGameApplication&) {});
  session.OnGame([](CGameApplication&) {});
}

// The picture: white up to x = 400, black from 401 on (scaled to 640 pixels, the edge falls between two samples).
void DrawSplit(CPixelBuffer& target, const CRect&) {
  for (int y = 0; y < 600; ++y) {
    std::uint32_t* row = target.GetPixels() + static_cast<std::size_t>(y) * target.GetPitch() / 4;
    for (int x = 0; x < 800; ++x) {
      row[x] = x <= 400 ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
}

// Light, dark and in-between pixels on a row of the screen, from x0 up to x1 (the whole row by default).
struct Shades {
  int light = 0;
  int dark = 0;
  int between = 0;
};
Shades ShadesOfRow(int y, int x0 = 0, int x1 = 1 << 30) {
  Shades shades;
  PresentedFrame screen;
  if (!CaptureDesktop(screen) || y >= screen.height) {
    return shades;
  }
  for (int x = std::max(x0, 0); x < std::min(x1, screen.width); ++x) {
    const std::uint32_t green = (screen.At(x, y) >> 8) & 0xFF;
    (green > 0xF0 ? shades.light : green < 0x10 ? shades.dark : shades.between)++;
  }
  return shades;
}

// The game on an 800x600 desktop with a window manager: the menu F10 opens, Alt+Enter, the window manager's
// maximise, the settings changed while it runs, the messages of the desktop's sessions and sizing, and the exit.
void RunDesktopSessionChild() {
  unsetenv("SDL_VIDEODRIVER");
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << "jwm runs (scripts/setup-deps installs it) " << manager.Output();
  FakeEnvironment environment;
  environment.sound.deviceAvailable = true;
  RecordingLauncher launcher;
  NoiseCutRuntime runtime;
  DesktopGameDescription description;
  description.draw = &DrawSplit;
  Session session;
  std::atomic<bool> playerDone{false};
  std::vector<std::pair<std::uint32_t, LRESULT>> answers;

  std::thread player([&] {
    XTestInput p;
    const XTestInput::WindowId game = WaitForGame(p, session);
    if (game == 0) {
      playerDone = true;
      return;
    }

    // Exit asked for and refused: the game goes on.
    Menu(p, game, session, kCmdExit);
    EXPECT_TRUE(Answer(p, "終了確認", {'n'}, true)) << "the exit confirmation";

    // The full screen at 32 bits: the window covers the screen; Alt+Enter brings the window back.
    Menu(p, game, session, kCmdFullScreen32);
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.displayMode == kDisplayModeFullScreen; }));
    EXPECT_TRUE(ScreenComesTo([&] {
      return p.GetGeometry(game) == XTestInput::Geometry{0, 0, 800, 600};
    })) << "the full screen covers the screen";
    AltEnter(p, game, session);
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
    ComesBackAsAWindow(p, game);

    // The window manager's maximise stands for the full screen chosen last.
    p.AskWindowManager(game, XTestInput::WindowRequest::kMaximise);
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.screenMode == kScreenModeFull32; }));
    CoversTheScreen(p, game);
    Menu(p, game, session, kCmdWindow);
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
    ComesBackAsAWindow(p, game);

    // The virtual full screen, then its placement changed while it runs: the picture lands where it says.
    Menu(p, game, session, kCmdVirtualFullScreen);
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.displayMode == kDisplayModeVirtualFullScreen; }));
    session.OnGame([](CGameApplication&) {
      CSystemConfig edited = GetSystemConfig();
      edited.FullVirtualMode = 5;
      edited.FullVirtualX = 100;
      edited.FullVirtualY = 150;
      edited.FullVirtualW = 400;
      edited.FullVirtualH = 300;
      ApplySystemConfig(edited);
    });
    EXPECT_TRUE(ScreenComesTo([] { return ShadesOfRow(300).light == 200; }))
        << "half of the 400 pixels the picture is wide: " << ShadesOfRow(300).light;
    EXPECT_EQ(ShadesOfRow(100).light, 0) << "above the picture";
    Menu(p, game, session, kCmdWindow);
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.displayMode == kDisplayModeWindow; }));
    ComesBackAsAWindow(p, game);

    // The rate, the noise cut and the smoothing changed while it runs.
    session.OnGame([](CGameApplication& application) {
      CSystemConfig edited = GetSystemConfig();
      edited.BaseFPS = 30;
      edited.IsNoiseCut = false;
      edited.IsSmoothScreen = false;
      ApplySystemConfig(edited);
      application.GetWindow().SetClientSize(640, 480);
    });
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.fps == 30 && s.clientWidth == 640; }));
    EXPECT_EQ(runtime.playing, 0);
    const XTestInput::Geometry window = p.GetGeometry(game);
    const auto shadesInWindow = [&] { return ShadesOfRow(window.y + 240, window.x, window.x + window.width); };
    EXPECT_TRUE(ScreenComesTo([&] {
      const Shades nearest = shadesInWindow();
      return nearest.between == 0 && nearest.light > 0 && nearest.dark > 0;
    })) << "nearest neighbour: no pixel between white and black";
    session.OnGame([](CGameApplication&) {
      CSystemConfig edited = GetSystemConfig();
      edited.IsNoiseCut = true;
      edited.IsSmoothScreen = true;
      ApplySystemConfig(edited);
    });
    EXPECT_EQ(runtime.playing, 1);
    EXPECT_TRUE(ScreenComesTo([&] { return shadesInWindow().between > 0; }));
    const Shades smooth = shadesInWindow();
    EXPECT_GT(smooth.between, 0) << "smoothed: the edge is resampled " << smooth.light << " " << smooth.dark << " "
                                 << window.x << "," << window.y << " " << window.width << "x" << window.height;

    // The standard size, then the commands that open something of the desktop's: recorded, nothing starts.
    Menu(p, game, session, kCmdStandardSize);
    // The framed window cannot be larger than this screen: it grows as far as the desktop lets it.
    EXPECT_TRUE(session.Until([](const Session::Seen& s) { return s.clientWidth > 700 && s.clientHeight > 500; }));
    Menu(p, game, session, kCmdVolumeControl);
    Menu(p, game, session, kCmdWebSite);
    Menu(p, game, session, kCmdOpenInstallFolder);
    Menu(p, game, session, kCmdOpenUserDataFolder);
    Menu(p, game, session, kCmdDiagnosis);
    EXPECT_TRUE(Answer(p, "診断情報", {XTestInput::kEscape})) << "the diagnosis viewer";
    Menu(p, game, session, kCmdAbout);
    EXPECT_TRUE(Answer(p, "バージョン情報", {XTestInput::kReturn})) << "the about box";
    // Back to the game, as a player clicks into it: jwm leaves the focus nowhere when the box closes, and an
    // inactive game pauses, running none of the work below.
    p.Focus(game);

    // Messages no desktop of this system sends, as Windows sends them: the answers of the game's window.
    session.OnGame([&](CGameApplication& application) {
      WindowSystem& system = GetWindowSystem();
      const WindowHandle hwnd = application.GetWindow().GetHWND();
      ScreenRect proposed{0, 0, 1000, 500};
      for (const auto& [message, wParam, lParam] :
           {std::tuple<std::uint32_t, WPARAM, LPARAM>{WM_SYSCOMMAND, SC_SCREENSAVE, 0},
            {WM_SYSCOMMAND, SC_MONITORPOWER, 2},
            {WM_ERASEBKGND, 0, 0},
            {WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&proposed)},
            {WM_SYSCOMMAND, SC_MAXIMIZE, 0}}) {
        answers.emplace_back(message, system.SendMessage(hwnd, message, wParam, lParam));
      }
      answers.emplace_back(WM_SIZING + 1, proposed.Height() * 1000 / proposed.Width());
    });

    // Exit from the menu, answered Yes, ends the run.
    Menu(p, game, session, kCmdExit);
    EXPECT_TRUE(Answer(p, "終了確認", {'y'}, true));
    playerDone = true;
  });

  SetPopupMenuShownHook([] { return gMenuChoice.exchange(0); });
  RunGameOnTheDesktop(
      description, runtime, [&](CGameApplication& application, int) { session.Pass(application); },
      {{"bin/UserData/Info.txt", "CPU: x86-64\r\n"}, {"bin/UserData/Config.ini", "IsLockWindowSize\t= false\r\n"}},
      20000);
  player.join();
  EXPECT_TRUE(playerDone);

  const std::vector<std::vector<std::string>> started = launcher.Started();
  ASSERT_EQ(started.size(), 4u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"pavucontrol"}));
  EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", kWebSiteAddress}));
  EXPECT_EQ(started[2][0], "xdg-open");
  EXPECT_TRUE(started[2][1].ends_with("/bin")) << started[2][1];
  EXPECT_EQ(started[3][0], "xdg-open");
  EXPECT_TRUE(started[3][1].ends_with("/bin/UserData")) << started[3][1];
  const std::vector<std::pair<std::uint32_t, LRESULT>> expected = {{WM_SYSCOMMAND, 1}, {WM_SYSCOMMAND, 1},
                                                                   {WM_ERASEBKGND, 1}, {WM_SIZING, 0},
                                                                   {WM_SYSCOMMAND, 1}, {WM_SIZING + 1, 750}};
  EXPECT_EQ(answers, expected);
}

constexpr const char* kLockedChild = "MQ_GAME_WINDOW_LOCKED_CHILD";

// Done once the game took every key typed before: it saw a Shift pressed and let go after them (no menu held the
// keyboard meanwhile).
bool GameTookTheKeys(XTestInput& p, Session& session) {
  p.Key(XTestInput::kShiftLeft, true);
  const bool down = GameSeesKey(session, VK_SHIFT, true);
  p.Key(XTestInput::kShiftLeft, false);
  return down && GameSeesKey(session, VK_SHIFT, false);
}

// The window's size fixed (and then free again): the window manager's maximise still stands for the full screen and
// the window comes back at the size it had; the menu's underlined letters pick its commands, after F10 and with Alt.
void RunLockedSessionChild() {
  unsetenv("SDL_VIDEODRIVER");
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  FakeEnvironment environment;
  NoiseCutRuntime runtime;
  DesktopGameDescription description;
  Session session;
  std::atomic<bool> playerDone{false};

  std::thread player([&] {
    XTestInput p;
    const XTestInput::WindowId game = WaitForGame(p, session);
    if (game == 0) {
      playerDone = true;
      return;
    }
    for (const bool locked : {true, false}) {
      SCOPED_TRACE(locked ? "size locked" : "size free");
      session.OnGame([locked](CGameApplication&) {
        CSystemConfig edited = GetSystemConfig();
        edited.IsLockWindowSize = locked;
        ApplySystemConfig(edited);
      });
      EXPECT_TRUE(ScreenComesTo([&] { return IsPlainWindow(p, game); })) << "the window is neither full nor maximised";
      // The window manager judges the drag by the size hints the game gave for the setting.
      Settle(p, game, session);
      // Dragged to 700x400: a locked window keeps its size, a free one keeps 4:3 with one side as dragged (the game
      // fits the height to the width; a window manager told the aspect fits one side to the other itself).
      const XTestInput::Geometry given = p.GetGeometry(game);
      p.Resize(game, 700, 400);
      const auto asExpected = [&](const XTestInput::Geometry& g) {
        return locked ? g == given
                      : g.x == given.x && g.y == given.y &&
                            ((g.width == 700 && g.height == 525) || (g.width == 533 && g.height == 400));
      };
      if (!locked) {
        EXPECT_TRUE(ScreenComesTo([&] { return asExpected(p.GetGeometry(game)); })) << "the drag to 700x400";
      } else {
        // The window is to stay as it is: done once the window manager refused the drag, and what the game made of
        // its answer came back through it.
        Settle(p, game, session);
      }
      const XTestInput::Geometry before = p.GetGeometry(game);
      EXPECT_TRUE(asExpected(before)) << Describe(before);
      // The game took the size before the maximise comes (a maximise right behind a resize stands for both).
      EXPECT_TRUE(session.Until([&before](const Session::Seen& s) {
        return s.clientWidth == before.width && s.clientHeight == before.height;
      })) << "the game did not take the size "
          << Describe(before);
      p.AskWindowManager(game, XTestInput::WindowRequest::kMaximise);
      if (!session.Until([](const Session::Seen& s) {
            return s.screenMode == kScreenModeFull32 && s.displayMode == kDisplayModeFullScreen;
          })) {
        ADD_FAILURE() << "the maximise box did not bring the full screen";
        continue;
      }
      CoversTheScreen(p, game);
      AltEnter(p, game, session);
      EXPECT_TRUE(session.Until([](const Session::Seen& s) {
        return s.screenMode == kScreenModeWindow && s.displayMode == kDisplayModeWindow;
      })) << "Alt+Enter did not bring the window back: screen mode "
          << session.Now().screenMode;
      // Done once the window manager, too, has let go of the full screen and the maximise: the next drag would
      // otherwise meet a window it still holds maximised.
      ScreenComesTo([&] {
        const XTestInput::Geometry back = p.GetGeometry(game);
        return back.width == before.width && back.height == before.height && IsPlainWindow(p, game);
      });
      const XTestInput::Geometry after = p.GetGeometry(game);
      EXPECT_EQ(after.width, before.width) << (locked ? "locked" : "free");
      EXPECT_EQ(after.height, before.height) << (locked ? "locked" : "free");
      const Session::Seen seen = session.Now();
      EXPECT_TRUE(IsClientAt4x3(seen.clientWidth, seen.clientHeight)) << seen.clientWidth << "x" << seen.clientHeight;
    }

    // The menu left to the player's keys.
    session.OnGame([](CGameApplication&) { SetPopupMenuShownHook({}); });
    Activate(p, game, session);
    Type(p, {0xFFC7});  // F10; the letters wait for its menu
    EXPECT_TRUE(p.WaitForMenu(std::chrono::seconds(30))) << "F10 opened no menu";
    Type(p, {'s', 'x'});  // システム(&S), 終了(&X)
    EXPECT_TRUE(Answer(p, "終了確認", {'n'}, true)) << "F10, S, X";
    // Alt with a letter no item has opens nothing; Alt with an item's letter drops that item down. No key stays
    // held after the menu had the keyboard.
    Activate(p, game, session);
    Type(p, {'q'}, true);
    Type(p, {'x'});
    EXPECT_TRUE(GameTookTheKeys(p, session)) << "Alt+Q opened a menu";
    EXPECT_EQ(p.FindWindow("終了確認"), 0u) << "Alt+Q opened a menu";
    // システム(&S), Alt let go while the menu is open.
    p.Key(XTestInput::kAltLeft, true);
    p.Tap('s');
    EXPECT_TRUE(p.WaitForMenu(std::chrono::seconds(30))) << "Alt+S opened no menu";
    p.Key(XTestInput::kAltLeft, false);
    Type(p, {XTestInput::kEscape, XTestInput::kEscape});
    // The desktop tells the game the keys' state when the menu lets go of the keyboard; read once the game took
    // input that came after.
    EXPECT_TRUE(GameTookTheKeys(p, session)) << "the keyboard after the menu";
    std::atomic<bool> held{true};
    session.OnGame([&held](CGameApplication&) { held = GetWindowSystem().IsKeyDown(VK_MENU); });
    EXPECT_FALSE(held) << "Alt stays held: the next key would be taken with it";
    Type(p, {'s'}, true);  // システム(&S)
    EXPECT_TRUE(p.WaitForMenu(std::chrono::seconds(30))) << "Alt+S opened no menu";
    Type(p, {'x'});  // 終了(&X)
    if (!Answer(p, "終了確認", {'y'}, true)) {
      ADD_FAILURE() << "Alt+S, X at the end";
      session.OnGame([](CGameApplication& application) { application.SetRunning(false); });
    }
    playerDone = true;
  });

  RunGameOnTheDesktop(
      description, runtime, [&](CGameApplication& application, int) { session.Pass(application); },
      {{"bin/UserData/Config.ini", "IsLockWindowSize\t= true\r\nWidth\t= 640\r\nHeight\t= 480\r\n"}}, 20000);
  player.join();
  EXPECT_TRUE(playerDone);
}

TEST(GameWindowDesktopTest, MaximiseWithTheSizeLockedAndTheMenusLettersOnADesktopWithAWindowManager) {
  RunOnXvfb("GameWindowDesktopTest.MaximiseWithTheSizeLockedAndTheMenusLettersOnADesktopWithAWindowManager",
            kLockedChild, RunLockedSessionChild, "800x600x24");
}

constexpr const char* kSixteenBitChild = "MQ_GAME_WINDOW_16BIT_CHILD";

// A desktop of 16 bits a pixel, with the settings of a 32-bit one: the game starts in the window, Alt+Enter goes to
// the 16-bit full screen (the 32-bit one chosen last is not offered), and so does the menu's 16-bit item; the
// picture covers the whole screen, Alt+Enter brings the window back.
void RunSixteenBitSessionChild() {
  unsetenv("SDL_VIDEODRIVER");
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  FakeEnvironment environment;
  NoiseCutRuntime runtime;
  DesktopGameDescription description;
  description.draw = &DrawSplit;
  Session session;
  std::atomic<bool> playerDone{false};

  std::thread player([&] {
    XTestInput p;
    const XTestInput::WindowId game = WaitForGame(p, session);
    if (game == 0) {
      playerDone = true;
      return;
    }
    Activate(p, game, session);
    CDisplayCapabilities offered;
    session.OnGame([&offered](CGameApplication&) { offered = GetDisplayCapabilities(); });
    EXPECT_TRUE(offered.full16);
    EXPECT_FALSE(offered.full24);
    EXPECT_FALSE(offered.full32);
    // The stored 32-bit full screen is not offered here: the game starts in the window and says so.
    EXPECT_EQ(session.Now().screenMode, kScreenModeWindow);
    EXPECT_EQ(session.Now().displayMode, kDisplayModeWindow);
    for (const bool fromMenu : {false, true}) {
      if (fromMenu) {
        Menu(p, game, session, kCmdFullScreen16);
      } else {
        p.Focus(game);
        Type(p, {XTestInput::kReturn}, true);
      }
      EXPECT_TRUE(session.Until([](const Session::Seen& s) {
        return s.screenMode == kScreenModeFull16 && s.displayMode == kDisplayModeFullScreen;
      })) << session.Now().screenMode
          << " " << session.Now().displayMode;
      EXPECT_TRUE(ScreenComesTo([&] { return p.GetGeometry(game) == XTestInput::Geometry{0, 0, 800, 600}; }));
      ScreenComesTo([] { return ShadesOfRow(300).light == 401; });
      const Shades row = ShadesOfRow(300);
      EXPECT_EQ(row.light, 401) << row.dark << " " << row.between;
      EXPECT_EQ(row.dark, 399);
      p.Focus(game);
      Type(p, {XTestInput::kReturn}, true);
      EXPECT_TRUE(session.Until([](const Session::Seen& s) {
        return s.screenMode == kScreenModeWindow && s.displayMode == kDisplayModeWindow;
      }));
      ComesBackAsAWindow(p, game);
    }
    Menu(p, game, session, kCmdExit);
    EXPECT_TRUE(Answer(p, "終了確認", {'y'}, true));
    playerDone = true;
  });

  SetPopupMenuShownHook([] { return gMenuChoice.exchange(0); });
  RunGameOnTheDesktop(
      description, runtime, [&](CGameApplication& application, int) { session.Pass(application); },
      {{"bin/UserData/Config.ini", "Width\t= 640\r\nHeight\t= 480\r\nScreenMode\t= 4\r\nFullMode\t= 4\r\n"}}, 20000);
  player.join();
  EXPECT_TRUE(playerDone);
}

TEST(GameWindowDesktopTest, SixteenBitFullScreenOnADesktopOfSixteenBits) {
  RunOnXvfb("GameWindowDesktopTest.SixteenBitFullScreenOnADesktopOfSixteenBits", kSixteenBitChild,
            RunSixteenBitSessionChild, "800x600x16");
}

TEST(GameWindowDesktopTest, MenuModesMaximiseAndLiveSettingsOnADesktopWithAWindowManager) {
  RunOnXvfb("GameWindowDesktopTest.MenuModesMaximiseAndLiveSettingsOnADesktopWithAWindowManager", kSessionChild,
            RunDesktopSessionChild, "800x600x24");
}

}  // namespace
