#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"
#include "tests/07-app/game/DesktopPlayer.h"

namespace {

constexpr const char* kKeyboardMenuChild = "MQ_KEYBOARD_MENU_CHILD";

// What GLib and GTK warned of in this process (their warnings and criticals, of any domain) since the last call, one
// a line; the first call begins to keep them. They are printed as before. GTK writes its warnings as structured log
// entries, which reach only the process's one log writer: this one, from then on.
std::string TakeToolkitWarnings() {
  static std::mutex mutex;
  static std::string kept;
  static const bool installed = [] {
    g_log_set_writer_func(
        [](GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
          if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0) {
            std::string domain;
            std::string message;
            for (gsize i = 0; i < count; ++i) {
              const std::string_view key = fields[i].key;
              if ((key == "GLIB_DOMAIN" || key == "MESSAGE") && fields[i].length < 0) {
                (key == "MESSAGE" ? message : domain) = static_cast<const char*>(fields[i].value);
              }
            }
            const std::lock_guard lock(mutex);
            kept += domain + ": " + message + "\n";
          }
          return g_log_writer_default(level, fields, count, data);
        },
        nullptr, nullptr);
    return true;
  }();
  const std::lock_guard lock(mutex);
  return installed ? std::exchange(kept, {}) : std::string();
}

// The ways a player without a mouse reaches the quit question through the window menu: the keys that open the menu
// (with Alt held over them when asked), then those that pick 終了 in it.
struct KeyboardWay {
  const char* name;
  std::vector<unsigned long> opening;
  bool altHeld;
  std::vector<unsigned long> picking;
};

// Each way opens the menu and drops システム(&S) down by the keyboard, and GTK warns of nothing: a menu it shows
// without an event that opened it (a sub-menu dropped down by the game rather than by a key GTK handled) is one it
// warns of.
void RunKeyboardMenuChild() {
  unsetenv("SDL_VIDEODRIVER");
  TakeToolkitWarnings();
  ScopedUserEnvironment user;
  TempFolder folder;
  folder.Write("bin/UserData/Config.ini", "Width\t= 640\r\nHeight\t= 480\r\n");
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  const KeyboardWay ways[] = {
      {"F10, Down, Right, X", {XTestInput::kF10}, false, {XTestInput::kDown, XTestInput::kRight, 'x'}},
      {"F10, S, X", {XTestInput::kF10}, false, {'s', 'x'}},
      {"a lone Alt, S, X", {XTestInput::kAltLeft}, false, {'s', 'x'}},
      {"Alt+S, X", {'s'}, true, {'x'}},
  };
  GameHands hands;
  const int result = PlayTheGame(folder, hands, [&](XTestInput& p, XTestInput::WindowId game) {
    EXPECT_EQ(TakeToolkitWarnings(), "") << "GTK warned before any menu";
    for (const KeyboardWay& way : ways) {
      SCOPED_TRACE(way.name);
      EXPECT_TRUE(KeysReachTheGame(p, game, hands)) << "no key reaches the game";
      Type(p, way.opening, way.altHeld);
      EXPECT_TRUE(p.WaitForMenu(std::chrono::seconds(30))) << "no menu opened";
      Type(p, way.picking);
      // The question shows once the menu took every key: whatever GTK warned of on the way has been kept.
      EXPECT_TRUE(Answer(p, "終了確認", {'n'}, true)) << "終了 was not picked";
      EXPECT_EQ(TakeToolkitWarnings(), "") << "GTK warned while the menu opened and took its keys";
    }
    // Back in the game, which pauses while inactive, to end the run.
    p.Focus(game);
    hands.OnGame([](CGameApplication& application) { application.SetRunning(false); });
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(TakeToolkitWarnings(), "") << "GTK warned as the run ended";
}

TEST(KeyboardMenuDesktopTest, EveryKeyboardWayIntoTheWindowMenuOpensItWithoutAWarning) {
  RunOnXvfb("KeyboardMenuDesktopTest.EveryKeyboardWayIntoTheWindowMenuOpensItWithoutAWarning", kKeyboardMenuChild,
            RunKeyboardMenuChild);
}

}  // namespace
