// The stage's focus manager and control groups: keys through the stage's own listener chain, and the focus and
// control-group statements run by its script.
#include <gtest/gtest.h>

#include "07-app/ProgramMessages.h"
#include "09-scene/control/FakeControl.h"
#include "13-stage/StageTestSupport.h"

namespace {

using controltest::FakeControl;
using Log = std::vector<std::string>;

class StageFocusTest : public stagetest::StageTest {
 protected:
  // Joins the control to the stage's focus list and to its groups.
  static void Join(CStage& stage, FakeControl& control) {
    stage.GetFocusNavigator()->RegisterControl(&control);
    stage.GetControlGroupStack()->AddMember(control.groups_, &control);
  }
  static std::string FocusName(CStage& stage) {
    IControl* focus = stage.GetFocusNavigator()->GetFocus();
    return focus != nullptr ? focus->GetPath() : "-";
  }
  Log TakeLog() { return std::exchange(log_, {}); }

  controltest::TestInputServices services_;
  Log log_;
};

TEST_F(StageFocusTest, KeysReachTheFocusManagerThroughTheStage) {
  WriteScript("motion Main() { wait 1000; }\n");
  CStage& stage = Start("Main");
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  Join(stage, a);
  Join(stage, b);
  TakeLog();
  for (int i = 0; i < 3; ++i) {
    stage.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_TAB, 0);
  }
  EXPECT_EQ(FocusName(stage), "a");
  EXPECT_EQ(TakeLog(), (Log{"a:focus", "a:key 9", "a:unfocus", "b:focus", "b:key 9", "b:unfocus", "a:focus"}));
  // Ending the stage empties the list and takes the manager out of the stage's chain.
  stage.End();
  EXPECT_TRUE(stage.GetFocusNavigator()->GetControls().empty());
  stage.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_TAB, 0);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(StageFocusTest, ScriptStatementsSwitchGroupsAndMoveTheFocus) {
  WriteScript(
      "motion Main() {\n"
      "  wait 10; SetControlGroup(group = \"Screen\");\n"
      "  wait 10; PushControlGroup(group = \"Menu\");\n"
      "  wait 10; Focus(to = \"ok\");\n"
      "  wait 10; PopControlGroup();\n"
      "  wait 10; Focus(to = \"\");\n"
      "  wait 1000;\n"
      "}\n");
  CStage& stage = Start("Main");
  FakeControl start(log_, "start");
  FakeControl ok(log_, "ok");
  start.groups_ = "Screen";
  ok.groups_ = "Menu";
  Join(stage, start);
  Join(stage, ok);
  EXPECT_EQ(TakeLog(), (Log{"start:deactivate", "ok:deactivate"}));
  const Log expected[] = {
      {"start:activate"}, {"start:deactivate", "ok:activate"}, {"ok:focus"}, {"ok:deactivate", "start:activate"},
      {"ok:unfocus"},
  };
  for (const Log& step : expected) {
    Frame(stage, 10);
    EXPECT_EQ(TakeLog(), step);
  }
  EXPECT_EQ(FocusName(stage), "-");
  EXPECT_EQ(stage.GetControlGroupStack()->GetSavedCount(), 0u);
}

}  // namespace
