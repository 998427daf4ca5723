// The state stage: changes through labels that wait, that do not, and that do not exist; the guard and the stack.
#include "13-stage/CStateStage.h"
#include "StageTestSupport.h"

namespace {

using stagetest::StageTest;

// Checks how a state stage moves between numbered states while a script label runs, with a
// subclass that logs the enter and leave calls. The fixture's script offers one label that waits
// and two that end at once, so a change can be seen both deferred and immediate. Deferred changes
// finish only as the tests run frames.
class RecordingStateStage final : public CStateStage {
 public:
  using CStateStage::CStateStage;
  std::unique_ptr<CScene> Clone() const override { return nullptr; }
  std::int32_t OnEnterState(std::int32_t state) override {
    log.push_back("enter " + std::to_string(state));
    return state;
  }
  void OnLeaveState(std::int32_t state) override { log.push_back("leave " + std::to_string(state)); }

  std::vector<std::string> log;
};

class StateStageTest : public StageTest {
 protected:
  // The script has to be in the pack before the start, because making the stage loads the module
  // from there.
  RecordingStateStage& StartStates() {
    WriteScript("motion Main() { }\nmotion Close() { wait 300; }\nmotion Quick() { }\n");
    return Start<RecordingStateStage>("Main");
  }
};

TEST_F(StateStageTest, ALabelThatWaitsDefersTheNewStateUntilItEnds) {
  RecordingStateStage& stage = StartStates();
  EXPECT_EQ(stage.GetState(), CStateStage::kStateAttached);
  stage.PushStateImmediate(2);
  stage.ChangeStateWithScript(CScriptCommand("Close"), 5);
  EXPECT_EQ(stage.GetState(), CStateStage::kStateChanging);
  EXPECT_EQ(stage.GetPendingState(), 5);
  EXPECT_TRUE(stage.IsDeferred());
  // Waiting: further changes are ignored and the stack stays.
  EXPECT_NE(stage.PopState(), 0);
  EXPECT_EQ(stage.GetStateStack().size(), 1u);
  EXPECT_EQ(stage.SetState(7), CStateStage::kStateChanging);
  int frame = 0;
  // The cap of 100 keeps a change that never completes from hanging the test; the frame count
  // below then fails.
  while (stage.IsDeferred() && frame < 100) {
    ++frame;
    Frame(stage, 17);
  }
  // Close waits 300 ms: 17 frames give 289 ms, the 18th reaches 306.
  EXPECT_EQ(frame, 18);
  EXPECT_EQ(stage.GetState(), 5);
  EXPECT_EQ(stage.GetPreviousState(), CStateStage::kStateChanging);
  // The refused 7 leaves no entry, and neither does passing through the changing state.
  EXPECT_EQ(stage.log, (std::vector<std::string>{"leave 0", "enter 2", "leave 2", "enter 5"}));
}

TEST_F(StateStageTest, ALabelWithoutWaitsOrNoLabelChangesAtOnce) {
  RecordingStateStage& stage = StartStates();
  stage.ChangeStateWithScript(CScriptCommand("Quick"), 6);
  EXPECT_EQ(stage.GetState(), 6);
  EXPECT_FALSE(stage.IsDeferred());
  stage.SetStateWithScript(8, "NoSuchLabel");
  EXPECT_EQ(stage.GetState(), 8);
  EXPECT_EQ(stage.GetPreviousState(), CStateStage::kStateChanging);
  // The current state again: not even left.
  stage.ChangeStateWithScript(CScriptCommand("Quick"), 8);
  // Two changes give four entries; the repeated 8 adds none.
  EXPECT_EQ(stage.log, (std::vector<std::string>{"leave 0", "enter 6", "leave 6", "enter 8"}));
}

TEST_F(StateStageTest, PushedStatesPopBackThroughALabel) {
  RecordingStateStage& stage = StartStates();
  stage.PushStateWithScript(3, "Quick");
  EXPECT_EQ(stage.GetState(), 3);
  stage.PopStateWithScript("Close");
  EXPECT_TRUE(stage.IsDeferred());
  // The same 18 frames outlast Close, and the state from before the push returns.
  for (int frame = 0; frame < 18; ++frame) {
    Frame(stage, 17);
  }
  EXPECT_EQ(stage.GetState(), 0);
  EXPECT_EQ(stage.PopState(), 0);
}

}  // namespace
