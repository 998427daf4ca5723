/*
 * Exercises the lock that lets one holder at a time run under a given name, first inside one
 * process and then against a child process. The fixture points XDG_RUNTIME_DIR at a fresh folder,
 * so lock and socket files land there and children find the same place through their environment.
 * For the two-process tests the program starts itself again with a filter for one child test. The
 * child takes the lock and writes its state to a ready file; the parent waits for that file before
 * it contends, and kills the child later.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "01-platform/InstanceLock.h"
#include "01-platform/Process.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/system/CSingleInstance.h"
#include "support/ScopedEnvironment.h"
#include "support/SjisLiteral.h"

namespace fs = std::filesystem;

namespace {

// Every test gets its own lock folder, shared with the child processes it starts.
class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("mq-instance-test-" + std::to_string(random()));
    fs::create_directories(folder_);
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadRuntimeDir_ = old != nullptr;
    oldRuntimeDir_ = old != nullptr ? old : "";
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (hadRuntimeDir_) {
      setenv("XDG_RUNTIME_DIR", oldRuntimeDir_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    // The overload with an error code keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  // Tells an unset variable from one set to an empty string, so that TearDown can restore either
  // state exactly.
  bool hadRuntimeDir_ = false;
  std::string oldRuntimeDir_;
};

TEST_F(SingleInstanceTest, LockNameFollowsTheProgramPath) {
  // Each backslash becomes '+', while the colon and the dot stay as they are.
  EXPECT_EQ(MakeInstanceLockName("Z:\\home\\a\\game\\Moonquill.exe"), "Z:+home+a+game+Moonquill.exe");
  // "ソ" ends in the byte 0x5C: it is not a backslash.
  EXPECT_EQ(MakeInstanceLockName(Sjis("Z:\\ソ\\x").c_str()), Sjis("Z:+ソ+x"));
  // A name of 600 characters is cut to 511, and a null path gives an empty name.
  EXPECT_EQ(MakeInstanceLockName(std::string(600, 'a').c_str()).size(), 511u);
  EXPECT_EQ(MakeInstanceLockName(nullptr), "");

  EXPECT_EQ(platform::InstanceLockFileName("Z:+home+Moonquill.exe"), "Z:+home+Moonquill.exe.lock");
  EXPECT_EQ(platform::InstanceLockFileName(Sjis("Z:+ゲーム")), "Z:+ゲーム.lock");
  // A slash would split the name into folder and file, so it becomes '+' as well.
  EXPECT_EQ(platform::InstanceLockFileName("a/b"), "a+b.lock");
  // 300 characters plus ".lock" would be 305, above the 255 bytes that common Linux file systems
  // allow for one file name. The name is shortened, yet 300 and 301 characters must still give
  // different files, so a plain cut to the same prefix would not do.
  const std::string longName = platform::InstanceLockFileName(std::string(300, 'x'));
  EXPECT_LE(longName.size(), 255u);
  EXPECT_NE(longName, platform::InstanceLockFileName(std::string(301, 'x')));
  // Adding the suffix unchanged to two dots would give "...lock"; the result must differ from
  // that.
  EXPECT_NE(platform::InstanceLockFileName(".."), "...lock");
}

TEST_F(SingleInstanceTest, SecondGuardOfTheSameNameIsRefusedUntilTheFirstGoes) {
  // Held by pointer so that the guard can be destroyed in the middle of the test, which is what
  // releases its lock.
  auto first = std::make_unique<CSingleInstance>();
  first->Acquire("Z:\\games\\Moonquill.exe", "Z:\\games\\Moonquill.exe", "MoonquillWindow");
  EXPECT_TRUE(first->IsAcquired());
  EXPECT_TRUE(fs::exists(folder_ / "moonquill" / "Z:+games+Moonquill.exe.lock"));

  CSingleInstance second;
  // Program path and window class differ from those of the first guard, but the first argument is
  // the same. That argument alone names the lock, so the guard is refused.
  second.Acquire("Z:\\games\\Moonquill.exe", "Z:\\games\\Setwright.exe", "SetwrightWindow");
  EXPECT_FALSE(second.IsAcquired());
  EXPECT_FALSE(second.HasActivatedOther());  // the holder is this very process: nobody can answer

  CSingleInstance elsewhere;  // the same program copied to another folder
  elsewhere.Acquire("Z:\\copy\\Moonquill.exe", "Z:\\copy\\Moonquill.exe", "");
  EXPECT_TRUE(elsewhere.IsAcquired());

  first.reset();
  second.Acquire("Z:\\games\\Moonquill.exe", "Z:\\games\\Setwright.exe", "SetwrightWindow");
  EXPECT_TRUE(second.IsAcquired());
  second.Acquire("Z:\\games\\Moonquill.exe", "", "");  // re-acquiring its own lock releases it first
  EXPECT_TRUE(second.IsAcquired());
}

TEST_F(SingleInstanceTest, NoLockFolderDoesNotKeepTheProgramFromStarting) {
  // A regular file cannot contain the "moonquill" folder, so the runtime location is unusable. The
  // relative HOME and the unset XDG_CACHE_HOME rule out the fallbacks.
  const fs::path file = folder_ / "not-a-folder";
  std::ofstream(file) << "x";
  setenv("XDG_RUNTIME_DIR", file.c_str(), 1);
  const char* home = std::getenv("HOME");
  const std::string oldHome = home != nullptr ? home : "";
  setenv("HOME", "relative-is-refused", 1);
  unsetenv("XDG_CACHE_HOME");
  CSingleInstance guard;
  guard.Acquire("Z:\\x.exe", "", "");
  // A guard without a place for its lock file still counts as acquired, so a caller that starts on
  // IsAcquired is not stopped by a broken environment.
  EXPECT_TRUE(guard.IsAcquired());
  setenv("HOME", oldHome.c_str(), 1);
}

// Polls for the first line of the file, up to 3000 times with 10 ms between tries, so it gives up
// after roughly 30 seconds. A file that exists but is still empty does not count, because getline
// has to succeed too.
bool WaitForFile(const fs::path& path, std::string& content) {
  for (int i = 0; i < 3000; ++i) {
    std::ifstream in(path);
    if (in && std::getline(in, content)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Runs one SingleInstanceChild test of this program in a child process, which takes the lock of that name and writes
// its state to the ready file.
std::optional<platform::ProcessId> StartLockHolder(const char* childTest, const std::string& name,
                                                   const fs::path& ready) {
  // The child reads these variables with getenv, so they must be set before StartProcess is
  // called.
  const ScopedEnvironment environment({{"MQ_TEST_LOCK_NAME", name}, {"MQ_TEST_LOCK_READY", ready.string()}});
  // /proc/self/exe links to the running test program; the filter limits the child to the one named
  // test.
  return platform::StartProcess(
      {fs::read_symlink("/proc/self/exe").string(), std::string("--gtest_filter=SingleInstanceChild.") + childTest});
}

// Started by the test below in a child process: takes the lock, says so, and waits to be killed.
TEST(SingleInstanceChild, HoldTheLock) {
  const char* name = std::getenv("MQ_TEST_LOCK_NAME");
  const char* ready = std::getenv("MQ_TEST_LOCK_READY");
  // In an ordinary run of the whole suite the variables are missing, and the test skips instead of
  // sleeping for a minute.
  if (name == nullptr || ready == nullptr) {
    GTEST_SKIP() << "runs only as the child of SingleInstanceTest.TwoProcesses";
  }
  CSingleInstance guard;
  guard.Acquire(name, "", "");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the long sleep. The parent could otherwise wait for text still in the buffer.
  std::ofstream(ready) << (guard.IsAcquired() ? "held" : "refused") << "\n";
  std::this_thread::sleep_for(std::chrono::seconds(60));
}

TEST_F(SingleInstanceTest, TwoProcesses) {
  const std::string name = "Z:\\games\\Moonquill.exe";
  const fs::path ready = folder_ / "ready";
  const std::optional<platform::ProcessId> child = StartLockHolder("HoldTheLock", name, ready);
  ASSERT_TRUE(child.has_value());

  std::string state;
  // Without this wait the parent could take the lock before the child does.
  ASSERT_TRUE(WaitForFile(ready, state));
  EXPECT_EQ(state, "held");

  CSingleInstance second;
  second.Acquire(name.c_str(), name.c_str(), "MoonquillWindow");
  EXPECT_FALSE(second.IsAcquired());

  platform::KillProcess(*child);  // a crash frees the lock too
  // Signal 9 is reported as 128 + 9 = 137. Waiting also makes sure that the child is gone before
  // the lock is tried again.
  EXPECT_EQ(platform::WaitForProcess(*child), 128 + 9);
  second.Acquire(name.c_str(), name.c_str(), "MoonquillWindow");
  EXPECT_TRUE(second.IsAcquired());
}

// Started by the test below in a child process: a running game with its window minimised, taking its messages.
TEST(SingleInstanceChild, HoldTheLockAndAnswer) {
  const char* name = std::getenv("MQ_TEST_LOCK_NAME");
  const char* ready = std::getenv("MQ_TEST_LOCK_READY");
  if (name == nullptr || ready == nullptr) {
    GTEST_SKIP() << "runs only as the child of SingleInstanceTest.ASecondStartRaisesTheRunningWindow";
  }
  platform::ScopedHeadlessWindowSystem system;
  platform::WindowClass windowClass;
  windowClass.name = "MoonquillWindow";
  windowClass.proc = [](platform::WindowHandle, std::uint32_t, platform::WPARAM,
                        platform::LPARAM) -> platform::LRESULT { return 0; };
  ASSERT_TRUE(system.RegisterClass(windowClass));
  const platform::WindowHandle window = system.CreateWindow("MoonquillWindow", "", platform::WS_CAPTION);
  // The window starts minimised so that a later restore can be observed.
  system.ShowWindow(window, platform::SW_MINIMIZE);
  CSingleInstance guard;
  // Window and lock are both in place before the ready file is written, as the parent may ask for
  // the window as soon as it sees that file.
  guard.Acquire(name, "Z:\\games\\Moonquill.exe", "MoonquillWindow");
  std::ofstream(ready) << (guard.IsAcquired() ? "held" : "refused") << "\n";
  bool raised = false;
  // 12000 turns of 5 ms keep the child alive for at least 60 seconds unless the parent kills it
  // first.
  for (int i = 0; i < 12000; ++i) {
    platform::WindowMessage message;
    while (system.PeekMessage(message)) {
      system.DispatchMessage(message);
    }
    // The window must be both restored and focused. The flag makes the marker file a one-time
    // write.
    if (!raised && !system.IsIconic(window) && system.FocusWindow() == window) {
      raised = true;
      std::ofstream(std::string(ready) + ".raised") << "raised\n";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_F(SingleInstanceTest, ASecondStartRaisesTheRunningWindow) {
  const std::string name = "Z:\\games\\Moonquill.exe";
  const fs::path ready = folder_ / "ready";
  const std::optional<platform::ProcessId> child = StartLockHolder("HoldTheLockAndAnswer", name, ready);
  ASSERT_TRUE(child.has_value());
  std::string state;
  ASSERT_TRUE(WaitForFile(ready, state));
  ASSERT_EQ(state, "held");
  const fs::path socket = folder_ / "moonquill" / "Z:+games+Moonquill.exe.sock";
  ASSERT_TRUE(fs::is_socket(socket));
  // The mask drops the special mode bits; what remains must be read and write for the owner, 0600.
  EXPECT_EQ(fs::status(socket).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // Another program's title or another window class finds nothing to raise: the caller tells the user itself.
  const struct {
    const char* programPath;
    const char* windowClass;
  } misses[] = {{"Z:\\games\\Setwright.exe", "MoonquillWindow"}, {name.c_str(), "SetwrightWindow"}};
  // Each case gets one of the two values wrong: the first the program path, the second the window
  // class. The lock name is right in both, so both are refused without raising anything.
  for (const auto& miss : misses) {
    CSingleInstance other;
    other.Acquire(name.c_str(), miss.programPath, miss.windowClass);
    EXPECT_FALSE(other.IsAcquired());
    EXPECT_FALSE(other.HasActivatedOther()) << miss.programPath << " " << miss.windowClass;
  }
  // Has to come before the matching start below, which makes the child write this file.
  EXPECT_FALSE(fs::exists(folder_ / "ready.raised"));

  CSingleInstance second;
  second.Acquire(name.c_str(), name.c_str(), "MoonquillWindow");
  EXPECT_FALSE(second.IsAcquired());
  EXPECT_TRUE(second.HasActivatedOther());
  // HasActivatedOther is the second guard's view; the marker file is the child's own evidence that
  // its window changed.
  EXPECT_TRUE(WaitForFile(folder_ / "ready.raised", state)) << "the running window was restored and focused";

  platform::KillProcess(*child);
  // Waits for the child to end before TearDown removes the folder it was using.
  platform::WaitForProcess(*child);
}

}  // namespace
