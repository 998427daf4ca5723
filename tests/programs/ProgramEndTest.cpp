// How the game program and stagerun end after an error: the box that ends the run is the only box, nothing runs a
// script afterwards (no crash, no further box, no endless end), and the process ends with status 1. The scripts
// recurse through each path of the nesting guard, from the run and from the scene's end (destroy labels, window
// message listeners, requests); a movie that cannot be opened names its file in the box. A quit statement ends the
// game with status 0; a stored full screen the display lacks stays in the settings the game writes at its end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "13-stage/ScriptNestingPaths.h"
#include "14-compiler/CompilerTestSupport.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using nestingpaths::kPaths;
using nestingpaths::NestingPath;

// A run that takes longer hangs: the recursions below end in a second or two, a few more under the sanitizers.
constexpr std::chrono::seconds kHangGuard{120};

struct Ending {
  std::optional<int> status;  // none: ended by a signal or killed by the hang guard
  std::vector<std::string> boxes;
  std::string output;
};

class ProgramEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"moonquill", "stagerun", "savedump"}) {
      if (!std::filesystem::exists(BuildFile(std::string("bin/") + program))) {
        GTEST_SKIP() << program << " is not built";
      }
    }
  }

  // The program run headless with the arguments; the per-user folders of the run are its own.
  Ending Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {}) {
    std::map<std::string, std::string> all = environment;
    all["MOONQUILL_HEADLESS"] = "1";
    all["TMPDIR"] = temp.Host().string();
    const std::filesystem::path output = temp.Host() / ("output" + std::to_string(runs_++) + ".txt");
    Ending ending;
    {
      ChildProcess child(argv, all, output);
      EXPECT_TRUE(child.Started());
      ending.status = child.Wait(kHangGuard);
    }
    ending.output = ReadWhole(output);
    std::istringstream in(ending.output);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("box: ", 0) == 0) {
        ending.boxes.push_back(line);
      }
    }
    return ending;
  }

  // stagerun on a data folder whose script pack holds the main script (and the sub-stages' when given), from Main
  // for a few frames.
  Ending StageRun(const std::string& main, const std::string& sub = "") {
    const std::string folder = "stage" + std::to_string(runs_);
    std::vector<std::pair<std::string, std::string>> files = {{"main.txt", Crlf(main)}};
    if (!sub.empty()) {
      files.emplace_back("sub.txt", Crlf(sub));
    }
    WritePack(temp, folder + "/Script", files);
    return Run(
        {BuildFile("bin/stagerun").string(), (temp.Host() / folder).string(), "Script/main.txt", "--frames", "3"});
  }

  // The game from a copy of the demo tree whose title screen runs the script (its opening label is Logo) for the
  // frames given, on the settings file given (none: fresh user data). A pack Movie holds a movie file, which the game
  // can therefore not open.
  Ending Game(const std::string& title, int frames, const std::string& config = "") {
    const std::filesystem::path bin = temp.Host() / "bin";
    std::filesystem::remove_all(bin);
    std::filesystem::create_directories(bin);
    std::filesystem::copy(BuildFile("data/demo"), bin, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(BuildFile("bin/moonquill"), bin / "moonquill");
    WritePack(temp, "bin/ZAZazadoz/Script", {{"Title.txt", Crlf(title)}});
    WritePack(temp, "bin/Movie", {{"Opening.ogv", "not a movie"}});
    if (!config.empty()) {
      temp.Write("bin/UserData/Config.ini", config);
    }
    return Run({(bin / "moonquill").string()}, {{"MOONQUILL_EXIT_AFTER_FRAMES", std::to_string(frames)}});
  }

  // The files the game writes at its end, each one whole: "Config.ini" always, the save data when there.
  void ExpectUserDataWhole() {
    const std::filesystem::path user = temp.Host() / "bin" / "UserData";
    EXPECT_EQ(ReadWhole(user / "Config.ini").rfind("// System Config\r\n", 0), 0u);
    for (const char* name : {"VPShare.dat", "VPPass.dat", "Share.dat"}) {
      if (std::filesystem::exists(user / name)) {
        SCOPED_TRACE(name);
        const Ending dump = Run({BuildFile("bin/savedump").string(), (user / name).string()});
        EXPECT_EQ(dump.status, 0) << dump.output;
      }
    }
  }

  TempFolder temp;

 private:
  int runs_ = 0;
};

bool Names(const std::string& box, const std::string& text) { return box.find(text) != std::string::npos; }

// A button class whose destroy label makes a button of its own class, under the dying button or beside it.
std::string Recreating(const char* created, bool deleted) {
  return std::string("int $n = 0;\nclass C {\n  method OnButton_Destroy() {\n    operate $n = $n + 1;\n") +
         "    CreateButton(name = " + created + ", class = @C());\n  }\n}\n" +
         "motion Main() { CreateButton(name = \"b\", class = @C()); " + (deleted ? "Delete(to = \"b\"); " : "") +
         "wait 100000; }\n";
}

TEST_F(ProgramEndTest, StagerunEndsADestroyLabelThatMakesItsOwnClassInAtMostOneBox) {
  const struct {
    const char* name;
    std::string script;
    int status;
    std::size_t boxes;
  } forms[] = {
      {"under itself, deleted by the script", Recreating("\"b\"", true), 1, 1},
      {"under itself, at the scene's end", Recreating("\"b\"", false), 1, 1},
      {"beside itself, deleted by the script", Recreating("\"../b\" + String($n)", true), 0, 0},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const Ending ending = StageRun(form.script);
    EXPECT_EQ(ending.status, form.status) << ending.output.substr(0, 2000);
    ASSERT_EQ(ending.boxes.size(), form.boxes) << ending.output.substr(0, 2000);
    for (const std::string& box : ending.boxes) {
      EXPECT_TRUE(Names(box, "box: Script Error: ") && Names(box, "-20083-118 ")) << box;
    }
  }
}

// Each path recurses in the run; a destroy label would start it again at the scene's end. (The scene tests run
// each path started by the scene's end too.)
TEST_F(ProgramEndTest, StagerunEndsEachNestingPathInOneBox) {
  for (const NestingPath& path : kPaths) {
    SCOPED_TRACE(path.name);
    const Ending ending = StageRun(
        nestingpaths::MainScript(path, 1000000, "CreateButton(name = \"k\", class = @K()); call @Begin();"), path.sub);
    EXPECT_EQ(ending.status, 1) << ending.output.substr(0, 2000);
    ASSERT_EQ(ending.boxes.size(), 1u) << ending.output.substr(0, 2000);
    EXPECT_TRUE(Names(ending.boxes[0], "-" + std::to_string(path.fileId) + "-" + std::to_string(path.line) + " "))
        << ending.boxes[0];
  }
}

TEST_F(ProgramEndTest, AMovieThatCannotBeOpenedNamesItsFileInStagerunsBox) {
  const std::string folder = "movie";
  WritePack(temp, folder + "/Script",
            {{"main.txt", Crlf("motion Main() { CreateMovie(name = \"m\", movie = \"../Movie/Opening.ogv\"); "
                               "wait 100000; }\n")}});
  // Inside a pack only: movies are read from disk.
  WritePack(temp, folder + "/Movie", {{"Opening.ogv", "not a movie"}});
  const Ending ending =
      Run({BuildFile("bin/stagerun").string(), (temp.Host() / folder).string(), "Script/main.txt", "--frames", "3"});
  EXPECT_EQ(ending.status, 1);
  ASSERT_EQ(ending.boxes.size(), 1u) << ending.output;
  EXPECT_TRUE(Names(ending.boxes[0], "box: 予期せぬエラー: ムービーファイルを開けません。\\n")) << ending.boxes[0];
  EXPECT_TRUE(Names(ending.boxes[0], "\\movie\\Movie\\Opening.ogv")) << ending.boxes[0];
}

TEST_F(ProgramEndTest, TheGameEndsAfterItsBoxWithStatusOneAndItsFilesWhole) {
  // A window message listener that changes a setting, which tells the listeners again; a button whose destroy label
  // would change it at the scene's end.
  const std::string listeners =
      "int $n = 0;\n"
      "class L {\n"
      "  method OnConfig_Changed() {\n"
      "    operate $n = 1 - $n;\n"
      "    if ($n == 1) { operate SetConfig_SEVolume(Percent(0.5)); }\n"
      "    else { operate SetConfig_SEVolume(Percent(0.6)); }\n"
      "  }\n"
      "}\n"
      "class K { method OnButton_Destroy() { operate SetConfig_SEVolume(Percent(0.3)); } }\n"
      "motion Main() { }\n"
      "motion Logo() { CreateButton(name = \"k\", class = @K()); CreateObject(name = \"l\", class = @L()); "
      "operate SetConfig_SEVolume(Percent(0.2)); wait 100000; }\n";
  const struct {
    const char* name;
    std::string title;
    std::vector<std::string> texts;  // in the one box
  } forms[] = {
      {"a destroy label that makes its own class",
       Recreating("\"b\"", true) + "motion Logo() { }\n",
       {"box: Script Error: ", "-20083-118 "}},
      {"the same from the scene's end",
       Recreating("\"b\"", false) + "motion Logo() { }\n",
       {"box: Script Error: ", "-20083-118 "}},
      {"a listener recursion", listeners, {"box: Script Error: "}},
      {"a movie that cannot be opened",
       "motion Main() { }\nmotion Logo() { CreateMovie(name = \"m\", movie = \"../../Movie/Opening.ogv\"); }\n",
       {"box: 予期せぬエラー: ムービーファイルを開けません。\\n", "\\bin\\Movie\\Opening.ogv"}},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const Ending ending = Game(form.title, 20);
    EXPECT_EQ(ending.status, 1) << ending.output.substr(0, 2000);
    ASSERT_EQ(ending.boxes.size(), 1u) << ending.output.substr(0, 2000);
    for (const std::string& text : form.texts) {
      EXPECT_TRUE(Names(ending.boxes[0], text)) << ending.boxes[0];
    }
    ExpectUserDataWhole();
  }
}

// Settings of a display with a 24-bit full screen, on one without it (the headless display offers none): the game
// plays in the window and writes the settings back with the stored full screen, for a display that has it.
TEST_F(ProgramEndTest, TheGameKeepsAStoredFullScreenThisDisplayLacksInItsSettings) {
  const Ending ending = Game("motion Main() { }\nmotion Logo() { }\n", 10, "ScreenMode = 3\r\nFullMode = 3\r\n");
  EXPECT_EQ(ending.status, 0) << ending.output.substr(0, 2000);
  EXPECT_TRUE(ending.boxes.empty()) << ending.output.substr(0, 2000);
  const std::string config = ReadWhole(temp.Host() / "bin" / "UserData" / "Config.ini");
  EXPECT_NE(config.find("\r\nScreenMode\t\t= 3\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\r\nFullMode\t\t= 3\r\n"), std::string::npos) << config;
}

// quit in a label ends the game as the close box does: at the main loop's next pass, with status 0 and its files
// written. Without it the game would run its million frames far beyond the hang guard.
TEST_F(ProgramEndTest, AQuitStatementEndsTheGameWithStatusZeroAndItsFilesWhole) {
  const Ending ending = Game(
      "motion Main() { }\nmotion Logo() { wait 200; quit; CreateNode(name = \"never\"); wait 100000; }\n", 1000000);
  EXPECT_EQ(ending.status, 0) << ending.output.substr(0, 2000);
  EXPECT_TRUE(ending.boxes.empty()) << ending.output.substr(0, 2000);
  ExpectUserDataWhole();
}

}  // namespace
