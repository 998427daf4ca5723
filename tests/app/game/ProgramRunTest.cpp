#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "base/system/CSingleInstance.h"
#include "platform/FileSystem.h"
#include "platform/InstanceChannel.h"
#include "support/TempFolder.h"

namespace {

// The game program itself, run headless from a copy in a fresh folder (its "UserData" beside it), with the demo
// data tree the build packed beside it.
class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = BuildFile("bin/moonquill");
    if (!std::filesystem::exists(program)) {
      GTEST_SKIP() << "the game program is not built";
    }
    std::filesystem::create_directories(temp.Host() / "bin");
    std::filesystem::copy_file(program, Program());
    std::filesystem::copy(BuildFile("data/demo"), temp.Host() / "bin", std::filesystem::copy_options::recursive);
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
  const std::optional<std::string> enginePath = platform::ToEnginePath(Program().string());
  ASSERT_TRUE(enginePath.has_value());
  const std::string lockName = MakeInstanceLockName(enginePath->c_str());
  {
    // The first runs until the test ends it: one that ended on its own meanwhile would let the second start run.
    ChildProcess first({Program().string()}, Environment(0), temp.Host() / "first.txt");
    ASSERT_TRUE(first.Started());
    // Once the first answers a request to raise its window, its main loop runs and answers the second start too.
    bool answering = false;
    for (int i = 0; i < 600 && !answering; ++i) {
      answering = platform::AskRunningInstanceToRaise(lockName, platform::RaiseRequest{}, 2000);
      if (!answering) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    ASSERT_TRUE(answering);

    ChildProcess second({Program().string()}, Environment(1), temp.Host() / "second.txt");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(std::chrono::seconds(60)), 0);
    EXPECT_EQ(ReadWhole(temp.Host() / "second.txt").find("box:"), std::string::npos)
        << "the running game raised its window, so the second start says nothing";
    EXPECT_EQ(ReadWhole(temp.Host() / "first.txt").find("box:"), std::string::npos);
  }
  // The killed first left its socket in the user's lock folder.
  if (const std::optional<std::string> socket = platform::InstanceSocketPath(lockName)) {
    std::filesystem::remove(*socket);
  }
}

}  // namespace
