#include <gtest/gtest.h>

#include <vector>

#include "01-platform/Clock.h"
#include "02-base/system/CFrameTimer.h"
#include "02-base/system/CStopwatch.h"
#include "02-base/system/Clock.h"

namespace {

// A test clock that also records every sleep.
class RecordingClock : public platform::ManualClock {
 public:
  using ManualClock::ManualClock;
  void SleepMs(std::uint32_t ms) override {
    sleeps.push_back(ms);
    ManualClock::SleepMs(ms);
  }
  std::vector<std::uint32_t> sleeps;
};

class TimingTest : public testing::Test {
 protected:
  void SetUp() override { previous_ = platform::SetClockSource(&clock_); }
  void TearDown() override { platform::SetClockSource(previous_); }

  RecordingClock clock_{1000};
  platform::IClockSource* previous_ = nullptr;
};

TEST_F(TimingTest, ClockIsTheMonotonicMillisecondClock) {
  InitClock();
  EXPECT_TRUE(IsPreciseClock());
  EXPECT_EQ(GetClockMinimumPeriod(), 1u);
  EXPECT_EQ(GetTimeMs(), 1000u);
  clock_.Set(0xFFFFFFFFu);
  const std::uint32_t before = GetTimeMs();
  clock_.Advance(5);
  EXPECT_EQ(GetTimeMs() - before, 5u);  // differences survive the wrap
}

TEST_F(TimingTest, SixtyFramesPerSecondWaitSixteenSeventeenSeventeen) {
  CFrameTimer timer;
  timer.Start(60);
  std::vector<std::uint32_t> waits;
  std::uint32_t start = timer.GetStartTime();
  for (int frame = 0; frame < 6; ++frame) {
    clock_.Advance(5);  // the frame's own work
    timer.WaitFrame();
    waits.push_back(timer.GetStartTime() - start);
    EXPECT_EQ(GetTimeMs(), timer.GetStartTime());  // the spin ends right on the planned time
    start = timer.GetStartTime();
  }
  EXPECT_EQ(waits, (std::vector<std::uint32_t>{16, 17, 17, 16, 17, 17}));
  // The rest of each frame is slept to the deadline; the real clock wakes a fraction of a millisecond early.
  EXPECT_EQ(clock_.sleeps, (std::vector<std::uint32_t>{11, 12, 12, 11, 12, 12}));
}

TEST_F(TimingTest, LateFrameRestartsFromNowAndShortWaitsSleepToTheDeadline) {
  CFrameTimer timer;
  timer.Start(60);
  clock_.Advance(40);  // took longer than a frame
  timer.WaitFrame();
  EXPECT_EQ(timer.GetStartTime(), 1040u);
  EXPECT_TRUE(clock_.sleeps.empty());

  clock_.Advance(16);  // 17 ms frame, 1 ms left
  timer.WaitFrame();
  EXPECT_EQ(clock_.sleeps, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(timer.GetStartTime(), 1057u);
  EXPECT_EQ(GetTimeMs(), 1057u);

  clock_.Advance(17);  // exactly on time: no sleep
  timer.WaitFrame();
  EXPECT_EQ(clock_.sleeps, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(timer.GetStartTime(), 1074u);
}

// The real clock's sleep: the absolute moment the millisecond clock reaches the target, woken early by the margin,
// never before now; a target reached already (or wrapped into the past) does not sleep.
TEST(FrameDeadlineTest, TheDeadlineIsTheTargetMillisecondOnTheMonotonicClock) {
  constexpr std::int64_t kMs = 1000000;
  const struct {
    std::int64_t nowNs;
    std::uint32_t targetMs;
    std::int64_t earlyNs;
    std::int64_t deadline;
  } cases[] = {
      {1000 * kMs + 300000, 1017, 200000, 1017 * kMs - 200000},
      {1000 * kMs + 999999, 1001, 0, 1001 * kMs},
      {1000 * kMs + 900000, 1001, 200000, 1000 * kMs + 900000},  // the margin reaches back past now
      {1000 * kMs + 5, 1000, 200000, 1000 * kMs + 5},
      {1000 * kMs, 999, 0, 1000 * kMs},
      // The clock wraps after 2^32 ms: the target counts on from the wrapped reading.
      {0xFFFFFFFFll * kMs + 10, 16, 0, 0x100000010ll * kMs},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::MonotonicDeadlineNs(c.nowNs, c.targetMs, c.earlyNs), c.deadline) << c.nowNs;
  }
}

TEST_F(TimingTest, NoPacingAtZeroFpsAndResynchronize) {
  CFrameTimer timer;
  timer.Start(0);
  timer.WaitFrame();
  EXPECT_EQ(GetTimeMs(), 1000u);
  EXPECT_EQ(timer.GetFps(), 0u);

  timer.Start(30);
  clock_.Advance(500);
  timer.Resynchronize();
  EXPECT_EQ(timer.GetStartTime(), 1500u);
}

TEST_F(TimingTest, StopwatchPausesNest) {
  CStopwatch watch;
  clock_.Advance(100);
  EXPECT_EQ(watch.GetElapsed(), 100u);
  watch.Pause();
  watch.Pause();
  clock_.Advance(50);
  watch.Resume();
  EXPECT_TRUE(watch.IsPaused());
  clock_.Advance(50);
  EXPECT_EQ(watch.GetElapsed(), 100u);
  watch.Resume();
  EXPECT_FALSE(watch.IsPaused());
  clock_.Advance(7);
  EXPECT_EQ(watch.GetElapsed(), 107u);  // the whole paused span is excluded
  watch.Resume();                       // unpaired: ignored
  watch.Pause();
  clock_.Advance(10);
  EXPECT_EQ(watch.GetElapsed(), 107u);
}

// A sleep on the real clock that something may end (a request to end the program) asks again every few milliseconds:
// it ends once the stop holds, long before its time; a test clock asks once and sleeps the whole time.
TEST(SleepUnlessTest, ASleepEndsOnceItsStopHolds) {
  int asked = 0;
  EXPECT_FALSE(platform::SleepMsUnless(60000, [&asked] { return ++asked == 3; }));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(platform::SleepMsUnless(0, [] { return false; }));

  platform::ManualClock clock(100);
  platform::IClockSource* previous = platform::SetClockSource(&clock);
  asked = 0;
  EXPECT_TRUE(platform::SleepMsUnless(3000, [&asked] { return ++asked > 1; }));
  EXPECT_EQ(clock.NowMs(), 3100u);
  EXPECT_FALSE(platform::SleepMsUnless(3000, [] { return true; }));
  EXPECT_EQ(clock.NowMs(), 3100u);
  platform::SetClockSource(previous);
}

}  // namespace
