// The arithmetic the controls share with nothing else: button auto-repeat, the slider's track and steps, the hit
// area's shapes, and the hover request and re-entry guard.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "09-scene/control/ButtonRepeat.h"
#include "09-scene/control/CHoverGuard.h"
#include "09-scene/control/FakeControl.h"
#include "09-scene/control/HitArea.h"
#include "09-scene/control/SliderTrack.h"
#include "09-scene/node/CNodeBase.h"

namespace {

// The first repeat falls due at downTime + begin + cycle, that instant included: 1000 + 300 + 100
// = 1400. A late frame gets all the presses it missed, so 1850 returns 3 for 1600, 1700 and 1800,
// and 1899 is still short of 1900. With a cycle of 0 there is one press, once more than begin has
// passed (1301, not 1300); with a begin of 0 there is none. In the wrap case 0xFFFFFF00 + 400
// comes out as 144, so elapsed time has to be an unsigned difference, not a comparison of times.
TEST(ButtonRepeatTest, FirstRepeatComesAfterBeginPlusCycleAndLateFramesCatchUp) {
  struct Step {
    std::uint32_t now;
    int presses;
  };
  struct Case {
    const char* name;
    std::uint32_t downTime;
    std::int32_t begin;
    std::int32_t cycle;
    std::vector<Step> steps;
  } cases[] = {
      {"300/100", 1000, 300, 100, {{1300, 0}, {1399, 0}, {1400, 1}, {1450, 0}, {1500, 1}, {1850, 3}, {1899, 0}}},
      {"single repeat", 1000, 300, 0, {{1300, 0}, {1301, 1}, {5000, 0}}},
      {"no repeat", 1000, 0, 100, {{1400, 0}, {9000, 0}}},
      {"clock wraps while held", 0xFFFFFF00u, 300, 100, {{0xFFFFFF00u + 399u, 0}, {0xFFFFFF00u + 400u, 1}}},
  };
  for (const Case& c : cases) {
    // Carries the presses already handed out from step to step, so each call returns only the new
    // ones. It starts at 0 for each case, as for a fresh press, and the steps must be in time
    // order.
    std::int32_t count = 0;
    for (const Step& step : c.steps) {
      EXPECT_EQ(TakeDueRepeats(step.now, c.downTime, c.begin, c.cycle, count), step.presses)
          << c.name << " at " << step.now;
    }
  }
}

// Halves round upward, not away from zero: 45 gives 50 but -45 gives -40. For an odd step of 25
// the border lies between 37 and 38. The largest int32 stays as it is, since the next multiple of
// 10 would overflow.
TEST(SliderTrackTest, PitchSnapAndClamp) {
  struct Case {
    std::int32_t value;
    std::int32_t step;
    std::int32_t pitched;
    std::int32_t snapped;
  } cases[] = {
      {44, 10, 40, 40},
      {46, 10, 50, 50},
      {45, 10, 50, 50},
      {-45, 10, -40, -40},
      {37, 25, 25, 25},
      {38, 25, 50, 50},
      // A pitch of 0 or less counts as 1; a snap of 0 leaves the value.
      {37, 0, 37, 37},
      {37, -5, 37, 35},
      {std::numeric_limits<std::int32_t>::max(), 10, std::numeric_limits<std::int32_t>::max(),
       std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepToPitch(c.value, c.step), c.pitched) << c.value << " / " << c.step;
    EXPECT_EQ(SnapToStep(c.value, c.step), c.snapped) << c.value << " / " << c.step;
  }
  EXPECT_EQ(ClampToRange(-3, 0, 100), 0);
  EXPECT_EQ(ClampToRange(130, 0, 100), 100);
  EXPECT_EQ(ClampToRange(40, 0, 100), 40);
}

// A value's offset is its share of the range times the length: 40 of 100 along 200 pixels is 80.
// The way back for 74 pixels is 74 / 200 * 100 = 37.
TEST(SliderTrackTest, HeadOffsetAndTrackPointsMapBetweenValueAndPixels) {
  // min 0, max 100 along 200 pixels.
  EXPECT_EQ(HeadOffset(0, 0, 100, 200), 0.0);
  EXPECT_EQ(HeadOffset(40, 0, 100, 200), 80.0);
  EXPECT_EQ(HeadOffset(100, 0, 100, 200), 200.0);
  std::int32_t value = -1;
  ASSERT_TRUE(ValueAtTrackPoint(74.0, 0, 100, 200, value));
  EXPECT_EQ(value, 37);
  ASSERT_TRUE(ValueAtTrackPoint(-3.0, 0, 100, 200, value));
  EXPECT_EQ(value, -1);  // truncated toward zero; the clamp comes later
  // With a minimum other than 0 the share is added to it: -100 + 50 / 100 * 200 = 0.
  ASSERT_TRUE(ValueAtTrackPoint(50.0, -100, 100, 100, value));
  EXPECT_EQ(value, 0);
  // A track without length gives nothing (and divides by nothing).
  value = 7;
  // On failure the output argument keeps what the caller had in it, here 7.
  EXPECT_FALSE(ValueAtTrackPoint(10.0, 0, 100, 0, value));
  EXPECT_FALSE(ValueAtTrackPoint(10.0, 0, 100, -5, value));
  EXPECT_EQ(value, 7);
}

// The 100 x 50 box is half-open: 0 is inside, 100 and 50 are outside. The ellipse has its centre
// at (50, 25) and radii 50 and 25, and its outline counts as inside: (0, 25) lies exactly on it,
// while the corner (0, 0) gives 1 + 1 = 2, beyond the limit of 1.
TEST(HitAreaTest, RectangleEdgesAndEllipseCorners) {
  struct Case {
    std::int32_t mode;
    double x;
    double y;
    bool inside;
  } cases[] = {
      {CNodeBase::kHitDetail, 99.9, 0.0, true},
      {CNodeBase::kHitDetail, 100.0, 10.0, false},
      {CNodeBase::kHitRect, 0.0, 49.5, true},
      {CNodeBase::kHitRect, -0.1, 10.0, false},
      {CNodeBase::kHitRect, 10.0, 50.0, false},
      {CNodeBase::kHitEllipse, 0.0, 0.0, false},
      {CNodeBase::kHitEllipse, 99.0, 0.0, false},
      {CNodeBase::kHitEllipse, 0.0, 49.0, false},
      {CNodeBase::kHitEllipse, 99.0, 49.0, false},
      {CNodeBase::kHitEllipse, 50.0, 25.0, true},
      {CNodeBase::kHitEllipse, 0.0, 25.0, true},
      {CNodeBase::kHitNone, 50.0, 25.0, false},
      {0, 50.0, 25.0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HitAreaContains(c.mode, 100, 50, c.x, c.y), c.inside) << c.mode << " " << c.x << "," << c.y;
  }
  // An area with a zero side contains nothing, not even its own origin.
  EXPECT_FALSE(HitAreaContains(CNodeBase::kHitEllipse, 0, 50, 0.0, 0.0));
  EXPECT_FALSE(HitAreaContains(CNodeBase::kHitRect, 100, 0, 0.0, 0.0));
}

TEST(HoverGuardTest, ATestDoesNotRunInsideAnother) {
  CHoverGuard guard;
  int runs = 0;
  guard.Run([&] {
    ++runs;
    // The inner call is dropped, not queued: runs is still 1 after the outer one has returned.
    guard.Run([&] { ++runs; });
  });
  EXPECT_EQ(runs, 1);
  // A test that ends by an exception lets the next one run.
  EXPECT_THROW(guard.Run([] { throw std::runtime_error("script error"); }), std::runtime_error);
  guard.Run([&] { ++runs; });
  EXPECT_EQ(runs, 2);
  // A reset of the control during a test (its script's doing) lets a test run again.
  guard.Run([&] {
    // Clear takes effect while the outer Run is still on the stack, so the nested call counts.
    guard.Clear();
    guard.Run([&] { ++runs; });
  });
  EXPECT_EQ(runs, 3);
  // A copy made during a test (a clone of the control) tests on its own.
  guard.Run([&] {
    // The copy must not inherit the running state; otherwise it would refuse this call.
    CHoverGuard copy = guard;
    copy.Run([&] { ++runs; });
  });
  EXPECT_EQ(runs, 4);
}

// Each case calls RunRequested three times: with no request, after AskRetest, and once more to see
// whether a request is left over. kBeforeTest drops the request before the test runs, so one made
// during the test survives to the third call; kAfterTest drops it afterwards and loses that one
// too.
TEST(HoverGuardTest, ARequestRunsInTheNextUpdateUnlessTheKeyboardIsInUse) {
  using Clear = CHoverGuard::ClearRequest;
  struct Case {
    const char* name;
    Clear clear;
    bool keyboard;
    bool askDuringTest;
    // Runs added by the second call and by the third, not running totals.
    int firstRuns;
    int secondRuns;
  } cases[] = {
      {"one request, one test", Clear::kBeforeTest, false, false, 1, 0},
      {"asked again during the test: kept", Clear::kBeforeTest, false, true, 1, 1},
      {"asked again during the test: dropped", Clear::kAfterTest, false, true, 1, 0},
      {"keyboard in use: dropped untested", Clear::kBeforeTest, true, false, 0, 0},
      {"keyboard in use, cleared after: dropped untested", Clear::kAfterTest, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Installs itself as the script engine services for this iteration only, so every case starts
    // with fresh input state.
    controltest::TestInputServices services;
    services.keyOperation = c.keyboard;
    CHoverGuard guard;
    int runs = 0;
    const auto test = [&] {
      ++runs;
      if (c.askDuringTest) {
        guard.AskRetest();
      }
    };
    guard.RunRequested(c.clear, test);
    EXPECT_EQ(runs, 0);
    guard.AskRetest();
    guard.RunRequested(c.clear, test);
    EXPECT_EQ(runs, c.firstRuns);
    guard.RunRequested(c.clear, [&] { ++runs; });
    EXPECT_EQ(runs, c.firstRuns + c.secondRuns);
  }
}

}  // namespace
