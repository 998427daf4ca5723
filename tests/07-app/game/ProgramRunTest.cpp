#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "01-platform/FileSystem.h"
#include "01-platform/InstanceChannel.h"
#include "02-base/system/CSingleInstance.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/UserEnvironment.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"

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
    // The per-user folders of a headless run live under TMPDIR: a fresh one keeps other runs' data out. The lock and
    // the instance channel are the user's, whom the test (which asks the running game) is too.
    return user.With({{"MOONQUILL_HEADLESS", "1"},
                      {"MOONQUILL_EXIT_AFTER_FRAMES", std::to_string(frames)},
                      {"TMPDIR", temp.Host().string()}});
  }

  TempFolder temp;
  ScopedUserEnvironment user;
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
    ASSERT_TRUE(answering) << "the first start never answered a request to raise its window\n"
                           << ReadWhole(temp.Host() / "first.txt");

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

// On a desktop with a window manager: the player minimised the running game and starts it again; the running game
// shows its window again, and the second start ends without a box (a box would wait for an answer for ever).
void SecondStartOnTheDesktop(const std::filesystem::path& program, const std::filesystem::path& folder,
                             const std::string& lockName) {
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.IsRunning()) << manager.Output();
  XTestInput x;
  ASSERT_TRUE(x.IsOpen());
  // The child runs as a user of its own (RunTestUnderXvfb), whom the game's two starts inherit.
  const std::map<std::string, std::string> environment = {
      {"MOONQUILL_HEADLESS", "0"}, {"MOONQUILL_EXIT_AFTER_FRAMES", "0"}, {"TMPDIR", folder.string()}};
  ChildProcess first({program.string()}, environment, folder / "first.txt");
  ASSERT_TRUE(first.Started());
  const XTestInput::WindowId window = x.WaitForWindow("ヴェスプリン 体験版", std::chrono::seconds(60));
  ASSERT_NE(window, 0u) << "no game window within 60 s\n" << ReadWhole(folder / "first.txt");
  const auto waitFor = [](const std::function<bool()>& condition) {
    return XTestInput::WaitUntil(condition, std::chrono::seconds(30));
  };
  // Once the first answers a request to raise its window, its main loop runs and answers the second start in time.
  ASSERT_TRUE(waitFor([&] { return platform::AskRunningInstanceToRaise(lockName, platform::RaiseRequest{}, 2000); }))
      << "the first start answered no request to raise its window within 30 s";
  const XTestInput::Geometry shown = x.GetGeometry(window);
  // Asked again while it has not come: a request that reaches the window manager before it took the new window in,
  // or before the raise the game just answered, is undone or lost.
  ASSERT_TRUE(waitFor([&] {
    x.AskWindowManager(window, XTestInput::WindowRequest::kMinimise);
    return XTestInput::WaitUntil([&] { return x.HasWindowState(window, "_NET_WM_STATE_HIDDEN"); },
                                 std::chrono::seconds(3));
  })) << "the window manager did not minimise the game's window within 30 s";

  ChildProcess second({program.string()}, environment, folder / "second.txt");
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Wait(std::chrono::seconds(60)), 0) << ReadWhole(folder / "second.txt");
  EXPECT_TRUE(waitFor([&] { return !x.HasWindowState(window, "_NET_WM_STATE_HIDDEN"); }))
      << "the running game's window stayed minimised";
  EXPECT_EQ(x.GetGeometry(window), shown);
  EXPECT_EQ(x.FindWindow("ヴェスプリン 体験版"), window) << "one game window, the first's";
}

TEST_F(ProgramRunTest, ASecondStartOnTheDesktopShowsTheMinimisedWindowAgain) {
  if (std::getenv("MQ_SECOND_START_DESKTOP_CHILD") == nullptr) {
    RunTestUnderXvfb("ProgramRunTest.ASecondStartOnTheDesktopShowsTheMinimisedWindowAgain",
                     "MQ_SECOND_START_DESKTOP_CHILD");
    return;
  }
  const std::optional<std::string> enginePath = platform::ToEnginePath(Program().string());
  ASSERT_TRUE(enginePath.has_value());
  const std::string lockName = MakeInstanceLockName(enginePath->c_str());
  SecondStartOnTheDesktop(Program(), temp.Host(), lockName);
  // The first, killed, left its socket in the user's lock folder.
  if (const std::optional<std::string> socket = platform::InstanceSocketPath(lockName)) {
    std::filesystem::remove(*socket);
  }
}

}  // namespace
