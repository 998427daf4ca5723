#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "support/TempFolder.h"

namespace {

// The game program itself, run headless from a copy in a fresh folder (its "UserData" beside it).
class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = BuildFile("bin/moonquill");
    if (!std::filesystem::exists(program)) {
      GTEST_SKIP() << "the game program is not built";
    }
    std::filesystem::create_directories(temp.Host() / "bin");
    std::filesystem::copy_file(program, Program());
  }

  std::filesystem::path Program() const { return temp.Host() / "bin" / "moonquill"; }

  std::map<std::string, std::string> Environment(int frames) const {
    // The per-user folders of a headless run live under TMPDIR: a fresh one keeps other runs' data out.
    return {{"MOONQUILL_HEADLESS", "1"},
            {"MOONQUILL_EXIT_AFTER_FRAMES", std::to_string(frames)},
            {"TMPDIR", temp.Host().string()}};
  }

  TempFolder temp;
};

TEST_F(ProgramRunTest, RunsTheFramesAndWritesConfigIniInTheUserDataFolder) {
  ChildProcess game({Program().string()}, Environment(120), temp.Host() / "stderr.txt");
  ASSERT_TRUE(game.Started());
  EXPECT_EQ(game.Wait(std::chrono::seconds(120)), 0);
  const std::string config = ReadWhole(temp.Host() / "bin" / "UserData" / "Config.ini");
  EXPECT_EQ(config.rfind("// System Config\r\n", 0), 0u) << config;
  EXPECT_EQ(ReadWhole(temp.Host() / "stderr.txt").find("box:"), std::string::npos);
}

TEST_F(ProgramRunTest, ASecondStartBringsTheFirstForwardAndEndsWithoutABox) {
  ChildProcess first({Program().string()}, Environment(300), temp.Host() / "first.txt");
  ASSERT_TRUE(first.Started());
  // The first one wrote its diagnosis just before its main loop, which answers the second start.
  const std::filesystem::path info = temp.Host() / "bin" / "UserData" / "Info.txt";
  for (int i = 0; i < 2400 && !std::filesystem::exists(info); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(std::filesystem::exists(info));

  ChildProcess second({Program().string()}, Environment(1), temp.Host() / "second.txt");
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Wait(std::chrono::seconds(60)), 0);
  EXPECT_EQ(ReadWhole(temp.Host() / "second.txt").find("box:"), std::string::npos)
      << "the running game raised its window, so the second start says nothing";
  EXPECT_EQ(first.Wait(std::chrono::seconds(300)), 0);
  EXPECT_EQ(ReadWhole(temp.Host() / "first.txt").find("box:"), std::string::npos);
}

}  // namespace
