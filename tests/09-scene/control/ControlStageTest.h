/*
 * Lets a test play the user at a stage: the helpers set the input state that scripts can query,
 * then pass the matching window message to the stage's HandleMessage. Time comes from a manual
 * clock that replaces the platform's between SetUp and TearDown. Afterwards a test reads what the
 * script logged, one portion per call.
 */
#pragma once

#include <string>

#include "01-platform/Clock.h"
#include "07-app/ProgramMessages.h"
#include "09-scene/control/FakeControl.h"
#include "13-stage/StageTestSupport.h"

namespace controltest {

// Controls made by a stage's script, driven by synthetic window messages; their labels append to the script's
// string $log, which the tests read.
class ControlStageTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    previousClock_ = platform::SetClockSource(&clock_);
  }
  // The clock source must be put back before the fixture goes, because clock_ is a member and
  // would leave a dangling pointer.
  void TearDown() override {
    platform::SetClockSource(previousClock_);
    StageTest::TearDown();
  }

  // Packs y into the high and x into the low 16 bits; the masks keep a negative x out of y's half,
  // so (-1, 2) becomes 0x0002FFFF.
  static platform::LPARAM Point(std::int32_t x, std::int32_t y) {
    return static_cast<platform::LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                         static_cast<std::uint32_t>(x & 0xFFFF));
  }
  void Move(CStage& stage, std::int32_t x, std::int32_t y) {
    services_.cursorX = x;
    services_.cursorY = y;
    services_.keyOperation = false;
    stage.HandleMessage(nullptr, platform::WM_MOUSEMOVE, 0, Point(x, y));
  }
  // Unlike Move, leaves keyOperation as it was.
  int Mouse(CStage& stage, std::uint32_t message, std::int32_t x, std::int32_t y) {
    services_.cursorX = x;
    services_.cursorY = y;
    return stage.HandleMessage(nullptr, message, 0, Point(x, y));
  }
  void Key(CStage& stage, std::int32_t key, std::uint32_t message = kMsgKeyPressed) {
    services_.keyOperation = true;
    stage.HandleMessage(nullptr, message, static_cast<platform::WPARAM>(key), 0);
  }
  // What the labels wrote since the last call.
  std::string Log(CStage& stage) {
    // The min keeps substr from throwing if the script has shortened its log; the result is then
    // empty.
    const std::string all = Variable(stage, "log").GetString();
    std::string fresh = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return fresh;
  }

  TestInputServices services_;
  platform::ManualClock clock_{1000};
  platform::IClockSource* previousClock_ = nullptr;
  std::size_t seen_ = 0;
};

}  // namespace controltest
