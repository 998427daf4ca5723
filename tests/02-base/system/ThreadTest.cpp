#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "01-platform/ThreadPriority.h"
#include "02-base/system/CThread.h"

namespace {

class CountingThread : public CThread {
 public:
  ~CountingThread() override { Stop(); }
  std::atomic<int> turns{0};
  std::atomic<int> runs{0};

 protected:
  void Run() override {
    runs.fetch_add(1);
    while (ShouldContinue()) {
      turns.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

void WaitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 5000 && !condition(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(CThreadTest, StopOnANeverStartedThreadReturnsAtOnce) {
  CountingThread thread;
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.ShouldContinue());
}

TEST(CThreadTest, StartRunsTheBodyUntilStopped) {
  CountingThread thread;
  thread.Start(platform::THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(thread.ShouldContinue());
  WaitUntil([&] { return thread.turns.load() > 2; });
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.ShouldContinue());

  // A restart stops the running body first; a raised priority that is refused is not fatal.
  thread.Start(platform::THREAD_PRIORITY_TIME_CRITICAL);
  thread.Start(platform::THREAD_PRIORITY_LOWEST);
  WaitUntil([&] { return thread.runs.load() == 3; });
  EXPECT_EQ(thread.runs.load(), 3);
  thread.RequestStop();
  WaitUntil([&] { return !thread.IsRunning(); });
  EXPECT_FALSE(thread.IsRunning());
}

class SelfStoppingThread : public CThread {
 public:
  ~SelfStoppingThread() override { Stop(); }

 protected:
  void Run() override {
    int turns = 0;
    while (ShouldContinue()) {
      if (++turns == 3) {
        Stop();  // from inside the body: must not wait for itself
      }
    }
  }
};

TEST(CThreadTest, BodyMayStopItselfAndRunInline) {
  SelfStoppingThread thread;
  thread.Start(platform::THREAD_PRIORITY_NORMAL);
  WaitUntil([&] { return !thread.IsRunning(); });
  EXPECT_FALSE(thread.IsRunning());

  EXPECT_EQ(thread.RunInline(), 0);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.ShouldContinue());
}

// Each of the first runs restarts the thread at once from inside its body and ends; the last goes on as long as it
// should. A restart that comes before Start has kept the new thread's handle must not lose either run.
class RestartingThread : public CThread {
 public:
  static constexpr int kRestarts = 100;
  ~RestartingThread() override { Stop(); }
  std::atomic<int> runs{0};
  std::atomic<int> turns{0};
  std::atomic<bool> restartedRunToldToContinue{false};

 protected:
  void Run() override {
    if (runs.fetch_add(1) < kRestarts) {
      Start(platform::THREAD_PRIORITY_NORMAL);
      if (ShouldContinue()) {
        restartedRunToldToContinue = true;
      }
      return;
    }
    while (ShouldContinue()) {
      turns.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST(CThreadTest, BodyMayRestartItsThreadAndTheNewRunKeepsRunning) {
  RestartingThread thread;
  thread.Start(platform::THREAD_PRIORITY_NORMAL);
  WaitUntil([&] { return thread.turns.load() > 20; });
  EXPECT_GT(thread.turns.load(), 20);
  EXPECT_EQ(thread.runs.load(), RestartingThread::kRestarts + 1);
  EXPECT_FALSE(thread.restartedRunToldToContinue.load());
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_TRUE(thread.ShouldContinue());
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.ShouldContinue());
}

}  // namespace
