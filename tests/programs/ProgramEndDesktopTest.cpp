// The game program on the demo data, on a desktop of its own (Xvfb), told to end by SIGTERM (as a logout ends it)
// while one of its boxes asks: whatever the box asked, the program ends by itself, the player's files the box asked
// about stay byte for byte as they were, and the settings the game read are written back. A script that loops for
// ever cannot hold the end either, with its report up or after the player stopped its reports; the game's own end
// (the scenes' destroy labels) runs to its end and saves the share data. A hang-up, and the X server going away
// first, end the session as a logout does.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "14-compiler/CompilerTestSupport.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestionChild = "MQ_PROGRAM_END_QUESTION_CHILD";
constexpr const char* kLoopChild = "MQ_PROGRAM_END_LOOP_CHILD";
constexpr const char* kShutdownChild = "MQ_PROGRAM_END_SHUTDOWN_CHILD";
constexpr const char* kOutsideEndChild = "MQ_PROGRAM_END_OUTSIDE_CHILD";

// Bounds a failure only: the end takes a moment, several on a busy machine under the sanitizers.
constexpr std::chrono::seconds kEndGuard{90};
constexpr std::chrono::seconds kBoxGuard{90};

// The files of the player's user data that the game reads at its start and writes at its end.
constexpr const char* kUserFiles[] = {"Config.ini", "VPShare.dat",  "VPPass.dat",
                                      "Share.dat",  "VPConfig.ini", "VPKeyMap.dat"};

// The game and a copy of the demo data in a folder of the test's own; its UserData lands beside the game.
class GameFolder {
 public:
  GameFolder() {
    fs::create_directories(Bin());
    fs::copy(BuildFile("data/demo"), Bin(), fs::copy_options::recursive);
    fs::copy_file(BuildFile("bin/moonquill"), Bin() / "moonquill");
  }

  fs::path Bin() const { return temp.Host() / "bin"; }
  fs::path User(const std::string& name) const { return Bin() / "UserData" / name; }

  // The game on the desktop (or headless, for that many frames). In the sanitizer build the leak check at its end
  // counts too: a desktop's GL driver that leaves blocks behind as it is unloaded must not show there.
  std::unique_ptr<ChildProcess> Start(bool desktop, int frames = 0) {
    output_ = temp.Host() / ("game" + std::to_string(++runs_) + ".txt");
    const std::map<std::string, std::string> environment = {{"MOONQUILL_HEADLESS", desktop ? "0" : "1"},
                                                            {"MOONQUILL_EXIT_AFTER_FRAMES", std::to_string(frames)}};
    return std::make_unique<ChildProcess>(std::vector<std::string>{(Bin() / "moonquill").string()}, environment,
                                          output_);
  }
  std::string Output() const { return ReadWhole(output_); }

  std::map<std::string, std::string> UserFiles() const {
    std::map<std::string, std::string> files;
    for (const char* name : kUserFiles) {
      files[name] = fs::exists(User(name)) ? ReadWhole(User(name)) : "(none)";
    }
    return files;
  }

  TempFolder temp;

 private:
  fs::path output_;
  int runs_ = 0;
};

// SIGTERM to the game, as a logout sends it; its exit status, none when it did not end by itself.
std::optional<int> EndAsALogoutDoes(ChildProcess& game) {
  kill(game.Id(), SIGTERM);
  return game.Wait(kEndGuard);
}

// The game's window of that title, waited for while the game runs; 0 when the game ended first (the output then says
// why) or, as a hang guard, when none came in time.
XTestInput::WindowId WaitForGameWindow(XTestInput& x, ChildProcess& game, std::string_view title) {
  XTestInput::WindowId window = 0;
  XTestInput::WaitUntil(
      [&] {
        window = x.FindWindow(title);
        return window != 0 || game.HasEnded();
      },
      kBoxGuard);
  return window;
}

// The player answers the box of that title はい (Alt+Y); whether it went.
bool AnswerYes(XTestInput& x, XTestInput::WindowId box, std::string_view title) {
  x.Focus(box);
  x.Key(XTestInput::kAltLeft, true);
  x.Tap('y');
  x.Key(XTestInput::kAltLeft, false);
  x.Sync();
  return XTestInput::WaitUntil([&] { return x.FindWindow(title) == 0; }, kBoxGuard);
}

// A file that the game takes for another version of its own: the version after the eight bytes of its magic, one
// above the game's.
std::string AnotherVersion(std::string bytes) {
  ++bytes.at(8);
  return bytes;
}

// Each file that the game cannot read asks whether to start it afresh ("エラー"). Told to end then, the game ends as
// by No (status 1): the files stay as they were; the settings, when they read, are written back whole.
void RunQuestionChild() {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"the settings, larger than any the game writes", "Config.ini"},
      {"the share variables of another version", "Share.dat"},
      {"the shared progress of another version", "VPShare.dat"},
  };
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    // A first run makes the user files.
    std::unique_ptr<ChildProcess> first = game.Start(false, 30);
    ASSERT_TRUE(first->Started());
    ASSERT_EQ(first->Wait(kEndGuard), 0) << game.Output();
    std::string bytes = ReadWhole(game.User(c.file));
    ASSERT_GT(bytes.size(), 8u) << c.file;
    if (std::string(c.file) == "Config.ini") {
      bytes.resize((std::size_t{1} << 20) + 1, '/');
    } else {
      bytes = AnotherVersion(bytes);
    }
    game.temp.Write("bin/UserData/" + std::string(c.file), bytes);
    const std::map<std::string, std::string> before = game.UserFiles();

    std::unique_ptr<ChildProcess> run = game.Start(true);
    ASSERT_TRUE(run->Started());
    ASSERT_NE(WaitForGameWindow(x, *run, "エラー"), 0u) << "the game asked nothing\n" << game.Output();
    EXPECT_EQ(EndAsALogoutDoes(*run), 1) << "the game did not end as by No\n" << game.Output();

    std::map<std::string, std::string> after = game.UserFiles();
    if (std::string(c.file) != "Config.ini") {
      EXPECT_EQ(after["Config.ini"].rfind("// System Config\r\n", 0), 0u) << "the settings were not written back";
      after["Config.ini"] = before.at("Config.ini");
    }
    for (const auto& [name, content] : before) {
      EXPECT_TRUE(after[name] == content) << name << " changed";
    }
  }
}

TEST(ProgramEndDesktopTest, ALogoutWhileTheGameAsksToStartAFileAfreshKeepsThePlayersFiles) {
  RunOnXvfb("ProgramEndDesktopTest.ALogoutWhileTheGameAsksToStartAFileAfreshKeepsThePlayersFiles", kQuestionChild,
            RunQuestionChild);
}

// The title's first label loops for ever: its report ("InfiniteLoop Error") comes after a million statements.
// Told to end while it is up, the game ends as by No (status 1); with the reports stopped by the player's Yes, the
// loop spins on without a box, and the logout still ends the game. Either way the settings are written.
void RunLoopChild() {
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "reports stopped" : "report up");
    GameFolder game;
    WritePack(game.temp, "bin/ZAZazadoz/Script",
              {{"Title.txt", Crlf("int $i = 0;\nmotion Main() { }\n"
                                  "motion Logo() { while ($i >= 0) { operate $i = $i + 1; } }\n")}});
    std::unique_ptr<ChildProcess> run = game.Start(true);
    ASSERT_TRUE(run->Started());
    const XTestInput::WindowId box = WaitForGameWindow(x, *run, "InfiniteLoop Error");
    ASSERT_NE(box, 0u) << "the loop was not reported\n" << game.Output();
    if (stopped) {
      // はい(Y): no more reports, the loop goes on.
      ASSERT_TRUE(AnswerYes(x, box, "InfiniteLoop Error")) << "the report stayed";
    }
    EXPECT_EQ(EndAsALogoutDoes(*run), 1) << "the loop held the end\n" << game.Output();
    EXPECT_EQ(ReadWhole(game.User("Config.ini")).rfind("// System Config\r\n", 0), 0u)
        << "the settings were not written";
  }
}

TEST(ProgramEndDesktopTest, ALogoutEndsAScriptThatLoopsForEver) {
  RunOnXvfb("ProgramEndDesktopTest.ALogoutEndsAScriptThatLoopsForEver", kLoopChild, RunLoopChild);
}

// The line of savedump's listing of the user file that starts so; "(none)" without the file.
std::string SavedLine(const GameFolder& game, const char* file, std::string_view start) {
  const fs::path saved = game.User(file);
  if (!fs::exists(saved)) {
    return "(none)";
  }
  const fs::path output = game.temp.Host() / "savedump.txt";
  ChildProcess dump({BuildFile("bin/savedump").string(), saved.string()}, {}, output);
  if (!dump.Started() || dump.Wait(kEndGuard) != 0) {
    return "(unreadable) " + ReadWhole(output);
  }
  const std::string text = ReadWhole(output);
  const std::size_t at = text.find(start);
  return at == std::string::npos ? "(missing) " + text : text.substr(at, text.find('\n', at) - at);
}

// The share variable of the demo data as the game's last share data holds it.
std::string TitleVisits(const GameFolder& game) { return SavedLine(game, "Share.dat", "variable TitleVisits "); }

// A logout while the title shows: the game's end runs the destroy label of a button on the title, which counts to
// 100,000 (past the turns after which a script that plays is cut once the game is told to end) and then sets a
// share variable. It runs to its end and the share data the game saves at its end holds the variable (status 0).
// A destroy label that sets it and then loops for ever is cut at its report: the game still ends, and still saves
// the share data (status 1, as an end by error).
void RunShutdownChild() {
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  const struct {
    const char* name;
    const char* destroy;
    int status;
    const char* visits;
  } cases[] = {
      {"a long destroy label", "while ($k < 100000) { operate $k = $k + 1; } operate $TitleVisits = 1000;", 0,
       "variable TitleVisits int 1000"},
      {"a destroy label that never ends", "operate $TitleVisits = 2000; while ($k >= 0) { operate $k = $k + 1; }", 1,
       "variable TitleVisits int 2000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    // The title's opening label makes the button, then a picture of a file that is not there: the box that says so
    // is the sign that the button is there, and the player's Yes lets the title go on.
    WritePack(game.temp, "bin/ZAZazadoz/Script",
              {{"Title.txt",
                Crlf(std::string("int $k = 0;\n") + "class K { method OnButton_Destroy() { " + c.destroy + " } }\n" +
                     "motion Main() { }\n"
                     "motion Logo() { CreateButton(name = \"k\", class = @K()); "
                     "CreateImage(name = \"gone\", image = \"../../System/Gone.png\"); "
                     "wait 1000000; }\n")}});
    std::unique_ptr<ChildProcess> run = game.Start(true);
    ASSERT_TRUE(run->Started());
    const XTestInput::WindowId box = WaitForGameWindow(x, *run, "Load Error");
    ASSERT_NE(box, 0u) << "the title did not come\n" << game.Output();
    ASSERT_TRUE(AnswerYes(x, box, "Load Error")) << "the box stayed";
    EXPECT_EQ(EndAsALogoutDoes(*run), c.status) << game.Output();
    EXPECT_EQ(TitleVisits(game), c.visits) << "the share data the game's end saves";
    EXPECT_EQ(ReadWhole(game.User("Config.ini")).rfind("// System Config\r\n", 0), 0u)
        << "the settings were not written";
  }
}

TEST(ProgramEndDesktopTest, ALogoutRunsTheScenesEndAndSavesTheShareData) {
  RunOnXvfb("ProgramEndDesktopTest.ALogoutRunsTheScenesEndAndSavesTheShareData", kShutdownChild, RunShutdownChild);
}

// The value of a key of the settings the game wrote last ("Config.ini": the key, tabs, "= ", the value); "(none)"
// when the file or the key is missing.
std::string StoredSetting(const GameFolder& game, const std::string& key) {
  const std::string text = ReadWhole(game.User("Config.ini"));
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find("\r\n", at), text.size());
    const std::string line = text.substr(at, end - at);
    if (line.rfind(key + "\t", 0) == 0 && line.find("= ") != std::string::npos) {
      return line.substr(line.find("= ") + 2);
    }
    at = end + 2;
  }
  return "(none)";
}

// The session ends from outside, but not by SIGTERM: a hang-up (the terminal the game was started from closed), or
// the display going away (the X server ends first at a logout). Either way the game saves what its end saves: the
// play counters (a second start-up) and the place of its window on this desktop (the first, headless run stored
// another). A hang-up ends the game as SIGTERM does (status 0); the display going away, while the game plays or while
// one of its boxes asks, ends it where it was, after it said why on the error output and saved (status 1). Each case
// runs the game on an X server of its own, with a window manager, that the display cases take away. The title's
// opening asks about a picture that is not there: once the player answered, the title runs; the box is there, so is
// the title.
void RunOutsideEndChild() {
  const struct {
    const char* name;
    bool displayGoes;
    bool boxUp;
    int status;
  } cases[] = {
      {"a hang-up", false, false, 0},
      {"the display going away", true, false, 1},
      {"the display going away while a box asks", true, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    WritePack(
        game.temp, "bin/ZAZazadoz/Script",
        {{"Title.txt", Crlf("motion Main() { }\nmotion Logo() { "
                            "CreateImage(name = \"gone\", image = \"../../System/Gone.png\"); wait 1000000; }\n")}});
    std::unique_ptr<ChildProcess> first = game.Start(false, 30);
    ASSERT_TRUE(first->Started());
    ASSERT_TRUE(first->Wait(kEndGuard).has_value()) << game.Output();
    ASSERT_EQ(SavedLine(game, "VPShare.dat", "counts "), "counts start-up 1 save 0 load 0") << game.Output();

    auto server = std::make_unique<ScopedXvfb>("1024x768x24", game.temp.Host());
    ASSERT_TRUE(server->IsRunning()) << server->Problem();
    const ScopedEnvironment onServer({{"DISPLAY", server->Display()}, {"XAUTHORITY", server->Authority().string()}});
    ScopedWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << manager.Output();
    std::unique_ptr<ChildProcess> run = game.Start(true);
    ASSERT_TRUE(run->Started());
    XTestInput::Geometry frame;
    {
      // The test's own connection goes before the X server does.
      XTestInput x;
      ASSERT_TRUE(x.IsOpen());
      const XTestInput::WindowId box = WaitForGameWindow(x, *run, "Load Error");
      ASSERT_NE(box, 0u) << "the title did not come\n" << game.Output();
      if (!c.boxUp) {
        ASSERT_TRUE(AnswerYes(x, box, "Load Error")) << "the box stayed";
      }
      const XTestInput::WindowId window = x.FindWindow("ヴェスプリン 体験版");
      ASSERT_NE(window, 0u) << "the game's window is not on the screen";
      ASSERT_TRUE(x.WindowManagerRoundTrip(window, kBoxGuard));
      frame = x.GetFramedGeometry(window);
      ASSERT_GT(frame.width, 0) << "the window manager did not frame the game's window";
    }
    if (c.displayGoes) {
      server.reset();
    } else {
      kill(run->Id(), SIGHUP);
    }
    const std::optional<int> status = run->Wait(kEndGuard);
    const std::string output = game.Output();
    EXPECT_EQ(status, c.status) << output;
    EXPECT_EQ(output.find("the connection to the X display") != std::string::npos, c.displayGoes) << output;
    EXPECT_EQ(SavedLine(game, "VPShare.dat", "counts "), "counts start-up 2 save 0 load 0")
        << "the play counters were not saved\n"
        << output;
    EXPECT_EQ(StoredSetting(game, "PosX") + "," + StoredSetting(game, "PosY"),
              std::to_string(frame.x) + "," + std::to_string(frame.y))
        << "the window's place was not saved";
  }
}

TEST(ProgramEndDesktopTest, AHangUpOrTheDisplayGoingAwayEndsTheGameAsALogoutDoes) {
  RunOnXvfb("ProgramEndDesktopTest.AHangUpOrTheDisplayGoingAwayEndsTheGameAsALogoutDoes", kOutsideEndChild,
            RunOutsideEndChild);
}

}  // namespace
