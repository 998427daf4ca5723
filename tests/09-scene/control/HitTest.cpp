// Hit areas made by CreateHit: the pointer's own position against the area (rectangle or ellipse), picking with
// and without "hold", and the enable and lock rules of their events.
#include <gtest/gtest.h>

#include "09-scene/control/CHit.h"
#include "09-scene/control/ControlInput.h"
#include "09-scene/control/ControlStageTest.h"

namespace {

// Each handler appends its own tag to $log, so one string shows both which events were raised and
// in what order.
const char* const kAreaClass = R"(
class Area {
  method OnHit_Focus() { operate $log = $log + "in,"; }
  method OnHit_UnFocus() { operate $log = $log + "out,"; }
  method OnHit_Enable() { operate $log = $log + "enable,"; }
  method OnHit_Disable() { operate $log = $log + "disable,"; }
}
)";

class HitTest : public controltest::ControlStageTest {
 protected:
  // The settings text is pasted straight after "h = 50", so it must be empty or begin with a
  // comma.
  CStage& StartArea(const std::string& settings) {
    WriteScript("string $log = \"\";\n" + std::string(kAreaClass) +
                "motion Main() {\n  CreateHit(name = \"area\", class = @Area(), x = 100, y = 100, w = 100, h = 50" +
                settings + ");\n  wait 100000;\n}\n");
    CStage& stage = Start("Main");
    // Reading the log also empties it, so events raised while starting stay out of the first
    // expectation.
    Log(stage);
    return stage;
  }
};

TEST_F(HitTest, TheRectangleHoldsItsLeftAndTopEdgesOnly) {
  CStage& stage = StartArea("");
  struct Step {
    std::int32_t x;
    std::int32_t y;
    // The steps share one stage, so each result depends on the step before. The area covers x 100
    // to 199 and y 100 to 149; (99, 120) logs nothing because (100, 150) had already left it.
    const char* log;
  } steps[] = {
      {199, 100, "in,"}, {200, 110, "out,"}, {100, 149, "in,"}, {100, 150, "out,"}, {99, 120, ""}, {150, 125, "in,"},
  };
  for (const Step& step : steps) {
    Move(stage, step.x, step.y);
    EXPECT_EQ(Log(stage), step.log) << step.x << "," << step.y;
  }
  // With hold the area is what picking finds there.
  EXPECT_EQ(PickStagePathAt(stage.GetRoot(), 150, 125), "area");
}

TEST_F(HitTest, TheEllipseLeavesTheCornersOut) {
  CStage& stage = StartArea(", hit = \"Ellipse\"");
  // With centre (150, 125) and radii 50 and 25, (100, 100) gives 1 + 1 = 2, well beyond the
  // ellipse's limit of 1.
  for (auto [x, y] : {std::pair{100, 100}, {199, 100}, {100, 149}, {199, 149}}) {
    Move(stage, x, y);
  }
  EXPECT_EQ(Log(stage), "");
  Move(stage, 150, 125);
  // The leftmost point still counts as inside, or this move would add "out,".
  Move(stage, 100, 125);
  EXPECT_EQ(Log(stage), "in,");
}

TEST_F(HitTest, WithoutHoldTheAreaIsNoTargetButStillHearsThePointer) {
  CStage& stage = StartArea(", hold = false");
  Move(stage, 150, 125);
  EXPECT_EQ(Log(stage), "in,");
  EXPECT_EQ(PickStagePathAt(stage.GetRoot(), 150, 125), "");
}

TEST_F(HitTest, DisabledAreasKeepTheirStateUntilEnabledAgain) {
  CStage& stage = StartArea("");
  Move(stage, 150, 125);
  stage.GetRoot().RequestByPath("area", CScriptCommand("Disable"));
  // The pointer leaves while the area is disabled: no "out," is logged and the focus flag stays
  // set.
  Move(stage, 10, 10);
  EXPECT_EQ(Log(stage), "in,disable,");
  auto* area = dynamic_cast<CHit*>(stage.GetRoot().FindByPath("area"));
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->IsFocused());
  // Enabled again, the next update finds the pointer gone.
  stage.GetRoot().RequestByPath("area", CScriptCommand("Enable"));
  Frame(stage, 17);
  EXPECT_EQ(Log(stage), "enable,out,");
  // Locked: the pointer is not followed at all.
  stage.GetRoot().RequestByPath("area", CScriptCommand("#Lock"));
  Move(stage, 150, 125);
  EXPECT_EQ(Log(stage), "");
}

TEST_F(HitTest, AnAreaWithoutClassNeverTestsThePointer) {
  WriteScript(
      "string $log = \"\";\nmotion Main() {\n  CreateHit(name = \"area\", w = 100, h = 50);\n"
      "  wait 100000;\n}\n");
  CStage& stage = Start("Main");
  Move(stage, 50, 25);
  auto* area = dynamic_cast<CHit*>(stage.GetRoot().FindByPath("area"));
  ASSERT_NE(area, nullptr);
  // Without a class there are no handlers to write the log, so the focus flag is checked instead.
  EXPECT_FALSE(area->IsFocused());
}

}  // namespace
