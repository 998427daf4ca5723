/*
 * Runs the built programs as child processes with the tracing of their globals switched on, and
 * compares the "globals: " lines of their output with golden files. SetUp lays the demo data in
 * the temporary bin folder, then Run copies a program beside it, waits for its end and returns the
 * output, leaving the exit status in the fixture. GlobalsLines filters that output, and the tests
 * compare it whole, by positions or by its first part.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/support/TestSourceDir.h"

namespace {

// The trace lines of a run's error output, in order.
std::vector<std::string> GlobalsLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // Searching backwards from position 0 can match only at the line's start, so a line with the
    // prefix further in is dropped.
    if (line.rfind("globals: ", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> Golden(const char* name) {
  const std::filesystem::path file = TestSourceDir() / "programs" / "golden" / name;
  std::vector<std::string> lines;
  std::istringstream in(ReadWhole(file));
  for (std::string line; std::getline(in, line);) {
    // Blank lines of the golden file don't count; order and repeated lines do.
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Gives the first match, or -1 for a missing line, which is below every real position and so fails
// the order checks.
std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  const auto found = std::find(lines.begin(), lines.end(), line);
  return found == lines.end() ? -1 : found - lines.begin();
}

// The programs themselves, run headless from copies in a fresh folder with the demo data tree beside them.
class StartupTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Either program missing skips every test here, even one that runs only the other.
    for (const char* program : {"moonquill", "setwright"}) {
      if (!std::filesystem::exists(BuildFile(std::string("bin/") + program))) {
        GTEST_SKIP() << program << " is not built";
      }
    }
    std::filesystem::create_directories(temp.Host() / "bin");
    // Copies the contents of data/demo straight into bin, with no demo folder between.
    std::filesystem::copy(BuildFile("data/demo"), temp.Host() / "bin", std::filesystem::copy_options::recursive);
  }

  // The environment is taken by value because entries are added to it; emplace keeps an entry the
  // caller has set already.
  std::string Run(const char* program, std::map<std::string, std::string> environment) {
    const std::filesystem::path copy = temp.Host() / "bin" / program;
    std::filesystem::copy_file(BuildFile(std::string("bin/") + program), copy,
                               std::filesystem::copy_options::overwrite_existing);
    environment.emplace("MOONQUILL_HEADLESS", "1");
    environment.emplace("MOONQUILL_TRACE_GLOBALS", "1");
    environment.emplace("TMPDIR", temp.Host().string());
    const std::filesystem::path output = temp.Host() / (std::string(program) + ".txt");
    ChildProcess child({copy.string()}, environment, output);
    // An ASSERT can't stand here, as it returns without a value.
    EXPECT_TRUE(child.Started());
    exitCode = child.Wait(std::chrono::seconds(120));
    return ReadWhole(output);
  }

  TempFolder temp;
  // Set by Run. While empty it compares unequal to 0, so a run without a status fails the exit
  // check.
  std::optional<int> exitCode;
};

TEST_F(StartupTraceTest, TheGameBuildsItsGlobalsInRowOrderAndDestroysThemInReverse) {
  const std::string output = Run("moonquill", {{"MOONQUILL_EXIT_AFTER_FRAMES", "5"}});
  EXPECT_EQ(exitCode, 0) << output;
  const std::vector<std::string> lines = GlobalsLines(output);
  EXPECT_EQ(lines, Golden("moonquill.txt")) << output;
  // No worker thread (periodic timer, movie audio) outlives the run into the destruction of the globals.
  EXPECT_EQ(output.find("worker threads alive"), std::string::npos) << output;
  // What must come before what: the clock choice before the frame timer that reads it, the blend-operator sets
  // before the alpha sources; the sound-device holder is the last to go.
  struct Order {
    const char* before;
    const char* after;
  };
  const Order orders[] = {
      {"globals: construct 26 clock source choice", "globals: construct 42 frame timer"},
      {"globals: construct 11 blend-operator sets", "globals: construct 12 alpha-source sets"},
      {"globals: construct 103 CScriptCommand \"ButtonPush\" of the game screens",
       "globals: destroy 103 CScriptCommand \"ButtonPush\" of the game screens"},
  };
  for (const Order& order : orders) {
    const std::ptrdiff_t before = IndexOf(lines, order.before);
    const std::ptrdiff_t after = IndexOf(lines, order.after);
    // With the first position at least 0, the next check also proves the second line present,
    // since -1 can't be greater.
    EXPECT_GE(before, 0) << order.before;
    EXPECT_LT(before, after) << order.before << " / " << order.after;
  }
  // Stops the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "globals: destroy 1 shared sound-device holder");
}

TEST_F(StartupTraceTest, TheToolBuildsOnlyTheRowsOfTheCodeItLinksInTheSameOrder) {
  const std::string output = Run("setwright", {});
  EXPECT_EQ(exitCode, 0) << output;
  const std::vector<std::string> lines = GlobalsLines(output);
  EXPECT_EQ(lines, Golden("setwright.txt")) << output;
  EXPECT_EQ(output.find("worker threads alive"), std::string::npos) << output;
  // Its rows are rows of the game's table, in the game's order; its own description stands where the game's does.
  const std::vector<std::string> game = Golden("moonquill.txt");
  std::ptrdiff_t previous = -1;
  for (std::string line : lines) {
    const std::string tool = "CToolDescription";
    if (const std::size_t at = line.find(tool); at != std::string::npos) {
      line.replace(at, tool.size(), "CGameDescription");
    }
    const std::ptrdiff_t at = IndexOf(game, line);
    // Starting from -1 lets position 0 pass. Positions 0, 3, 7 pass; a repeated line gives the
    // same position again and fails, as does a missing one with its -1.
    EXPECT_GT(at, previous) << line;
    previous = at;
  }
}

TEST_F(StartupTraceTest, TheTableCompletesWithAnUnreadableHomeAndNoData) {
  // Takes away the demo data that SetUp laid; bin itself must exist again, since Run copies the
  // program into it.
  std::filesystem::remove_all(temp.Host() / "bin");
  std::filesystem::create_directories(temp.Host() / "bin");
  const std::filesystem::path home = temp.Host() / "home";
  std::filesystem::create_directories(home);
  chmod(home.c_str(), 0);
  const std::string output = Run("moonquill", {{"MOONQUILL_EXIT_AFTER_FRAMES", "5"},
                                               {"HOME", home.string()},
                                               {"XDG_DATA_HOME", ""},
                                               {"XDG_CONFIG_HOME", ""},
                                               {"XDG_CACHE_HOME", ""}});
  // Gives the owner access back, as a folder of mode 0 can't be opened by code that walks the
  // temporary tree.
  chmod(home.c_str(), 0700);
  const std::vector<std::string> lines = GlobalsLines(output);
  std::vector<std::string> constructed;
  for (const std::string& line : Golden("moonquill.txt")) {
    if (line.rfind("globals: construct ", 0) == 0) {
      constructed.push_back(line);
    }
  }
  // Keeps the end of the compared range inside the vector. With 40 construct lines in the golden
  // file, the first 40 trace lines must equal them, and what follows is left open.
  ASSERT_GE(lines.size(), constructed.size()) << output;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(constructed.size())),
            constructed)
      << output;
}

}  // namespace
