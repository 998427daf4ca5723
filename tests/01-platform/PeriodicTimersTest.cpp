/*
 * Tests periodic timers, first on a clock moved by hand, then on the real one. The fixture
 * installs its ManualClock and sets the timers stepped, so a test moves time with Advance and
 * callbacks run inside RunDue, where plain locals can record them. The last test leaves stepping
 * off and shares atomics with the timer thread instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "01-platform/Clock.h"
#include "01-platform/PeriodicTimers.h"

namespace {

using namespace platform;

class SteppedTimersTest : public testing::Test {
 protected:
  SteppedTimersTest() : previous_(SetClockSource(&clock_)) { timers_.SetStepped(true); }
  ~SteppedTimersTest() override { SetClockSource(previous_); }

  // Stays declared before previous_, whose initializer already passes this clock's address:
  // members are built in declaration order.
  ManualClock clock_{5000};
  IClockSource* previous_;
  PeriodicTimers timers_;
};

TEST_F(SteppedTimersTest, DueCallbacksRunInTurnEarliestFirstOncePerPeriodMissed) {
  std::string runs;
  timers_.Start(100, [&](PeriodicTimers::TimerId) { runs += 'A'; });
  timers_.Start(30, [&](PeriodicTimers::TimerId) { runs += 'b'; });
  EXPECT_EQ(timers_.Start(0, [](PeriodicTimers::TimerId) {}), 0u);
  EXPECT_EQ(timers_.Start(10, nullptr), 0u);
  timers_.RunDue();
  EXPECT_EQ(runs, "");
  clock_.Advance(29);
  timers_.RunDue();
  EXPECT_EQ(runs, "");
  clock_.Advance(1);
  timers_.RunDue();
  EXPECT_EQ(runs, "b");
  // b at 60, 90, then A at 100 before b at 120 and 150.
  clock_.Advance(130);
  timers_.RunDue();
  EXPECT_EQ(runs, "bbbAbb");
}

TEST_F(SteppedTimersTest, ATimerKillsItselfFromItsOwnCallbackAndAnotherKillFails) {
  int runs = 0;
  timers_.Start(10, [&](PeriodicTimers::TimerId id) {
    if (++runs == 3) {
      EXPECT_TRUE(timers_.Kill(id));
    }
  });
  // Ten periods are due, but the kill in the third run drops the other seven within the same
  // RunDue.
  clock_.Advance(100);
  timers_.RunDue();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(timers_.Count(), 0u);
  EXPECT_FALSE(timers_.Kill(1));
}

TEST_F(SteppedTimersTest, ATimerCatchesUpOnMissedPeriodsUnlessAThousandBehind) {
  int runs = 0;
  timers_.Start(1, [&](PeriodicTimers::TimerId) { ++runs; });
  clock_.Advance(500);
  timers_.RunDue();
  EXPECT_EQ(runs, 500);
  clock_.Advance(5000);
  timers_.RunDue();
  // 5000 missed periods give one run, and the next is due one period from now: 500 + 1, then 502
  // after 1 ms.
  EXPECT_EQ(runs, 501);
  clock_.Advance(1);
  timers_.RunDue();
  EXPECT_EQ(runs, 502);
}

// On the real clock: callbacks run on the timer thread, and Kill from another thread waits for a run in progress.
TEST(PeriodicTimersThreadTest, KillWaitsForTheRunningCallback) {
  PeriodicTimers timers;
  std::atomic<int> runs{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> finished{false};
  const std::thread::id test = std::this_thread::get_id();
  std::atomic<bool> otherThread{true};
  const PeriodicTimers::TimerId id = timers.Start(2, [&](PeriodicTimers::TimerId) {
    otherThread = otherThread && std::this_thread::get_id() != test;
    if (++runs == 3) {
      inside = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      finished = true;
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!inside && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(inside);
  EXPECT_TRUE(timers.Kill(id));
  // Set only after the callback's 50 ms sleep, so a Kill that returned during the sleep would find
  // it false.
  EXPECT_TRUE(finished);
  const int after = runs;
  // Ten periods of 2 ms: a timer still alive would raise runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(runs, after);
  EXPECT_TRUE(otherThread);
}

}  // namespace
