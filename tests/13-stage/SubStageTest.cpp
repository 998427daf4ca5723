// Sub-stages in a stage: their own script from the start label, their own time, the two layers, their own input
// chain with its lock, the layer tweens and the delayed start, and restarts.
#include "07-app/ProgramMessages.h"
#include "10-action/NodeTweenActions.h"
#include "13-stage/CSubStage.h"
#include "StageTestSupport.h"

namespace {

using stagetest::StageTest;

constexpr const char* kMainScript = R"(motion Main() {
  CreateSubStage(name = "sub", script = "sub.txt", call = @Start(step = 2));
  wait 100000;
}
motion Default() { CreateSubStage(name = "sub", script = "sub.txt"); wait 100000; }
motion Empty() { CreateSubStage(name = "sub"); wait 100000; }
)";

constexpr const char* kSubScript = R"(int $n = 0;
motion Main() {
  operate $n = 1;
  CreateNode(name = "front");
  CreateNode(name = "back", z = -1);
  wait 100000;
}
motion Start(int $step = 0) { operate $n = $step; wait 100; operate $n = $n + 10; wait 100000; }
motion Again() { operate $n = 50; wait 100000; }
motion Held() {
  CreateNode(name = "spin");
  Move(to = "spin", x = 10, time = 1000);
  Wait(decor = "spin");
  operate $n = 7;
  WaitKey();
  operate $n = 8;
  wait 100000;
}
)";

// Records the messages it is offered and handles none.
class CRecorder final : public CMessageListener {
 public:
  int HandleMessage(platform::WindowHandle, std::uint32_t message, platform::WPARAM, platform::LPARAM) override {
    messages.push_back(message);
    return 0;
  }
  std::vector<std::uint32_t> messages;
};

class SubStageTest : public StageTest {
 protected:
  CSubStage& Started(const std::string& label) {
    WritePack(temp_, "Script", {{"main.txt", Crlf(kMainScript)}, {"sub.txt", Crlf(kSubScript)}});
    stage_ = &Start(label);
    auto* sub = dynamic_cast<CSubStage*>(stage_->GetRoot().FindByPath("sub"));
    EXPECT_NE(sub, nullptr);
    return *sub;
  }
  static std::int32_t N(CSubStage& sub) {
    CCompiledModule* module = sub.GetModules().FindCompiled(sub.GetScriptPath());
    return module != nullptr ? module->GetVariables().at("n").GetValue().GetInt() : -1;
  }

  CStage* stage_ = nullptr;
};

TEST_F(SubStageTest, TheScriptStartsAtTheCallsLabelAndRunsOnTheNodesTime) {
  CSubStage& sub = Started("Main");
  EXPECT_EQ(sub.GetTypeCode(), 3004);
  std::int32_t width = 0;
  std::int32_t height = 0;
  sub.GetSize(&width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  // The script's module is the node's own, not the stage's.
  EXPECT_EQ(stage_->GetModules().FindCompiled(sub.GetScriptPath()), nullptr);
  EXPECT_EQ(N(sub), 2);
  Frame(*stage_, 60);
  EXPECT_EQ(N(sub), 2);
  Frame(*stage_, 60);
  EXPECT_EQ(N(sub), 12);
  EXPECT_TRUE(sub.IsActing(kChannelAll));
  // Half the tempo: the stage's 100 ms are the sub-stage's 50.
  sub.RestartScript(sub.GetScriptPath(), CScriptCommand("Start"), false);
  sub.SetTempo(0.5);
  Frame(*stage_, 100);
  EXPECT_EQ(N(sub), 0);
  Frame(*stage_, 100);
  EXPECT_EQ(N(sub), 10);
}

TEST_F(SubStageTest, WithoutACallTheScriptStartsAtMainAndItsNodesLieInTwoLayers) {
  CSubStage& sub = Started("Default");
  EXPECT_EQ(N(sub), 1);
  CNodeBase* front = sub.FindByPath("front");
  CNodeBase* back = sub.FindByPath("back");
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  // The children count their time and run their statements in the sub-stage.
  EXPECT_EQ(front->GetOwnerHost(), static_cast<CScriptContext*>(&sub));
  EXPECT_EQ(front->GetNearestHost(), static_cast<CScriptContext*>(&sub));
  // Depth -1 follows the back placement, depth 0 the front one.
  sub.GetBackPlacement().SetPosition(30, 5);
  sub.GetBackPlacement().SetOpacity(0.5);
  sub.GetFrontPlacement().SetPosition(-7, 0);
  sub.LayersChanged();
  double x = 0;
  double y = 0;
  back->ToGlobal(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 5);
  x = 0;
  y = 0;
  front->ToGlobal(x, y);
  EXPECT_EQ(x, -7);
  double opacity = 1.0;
  back->GetGlobalOpacity(opacity, nullptr);
  EXPECT_EQ(opacity, 0.5);
  CTransform2D global;
  back->GetGlobalMatrix(global, nullptr);
  EXPECT_EQ(global.m20, 30);
}

TEST_F(SubStageTest, WithoutAScriptNothingRunsButTheChildrenUpdate) {
  CSubStage& sub = Started("Empty");
  EXPECT_TRUE(sub.IsIdle());
  EXPECT_FALSE(sub.IsActing(kChannelAll));
  scenetest::Box* box = scenetest::AddStarted(sub, "box");
  Frame(*stage_, 17);
  EXPECT_EQ(box->updates, (std::vector<std::uint32_t>{17}));
}

TEST_F(SubStageTest, TheInputLockRefusesPointerAndKeyMessagesOnly) {
  CSubStage& sub = Started("Empty");
  CRecorder recorder;
  sub.AddMessageListener(&recorder, 0);
  stage_->HandleMessage(nullptr, platform::WM_LBUTTONDOWN, 0, 0);
  sub.Request(CScriptCommand(CSubStage::kLockRequest));
  EXPECT_TRUE(sub.IsInputLocked());
  for (std::uint32_t message :
       {std::uint32_t{platform::WM_LBUTTONDOWN}, std::uint32_t{platform::WM_MOUSEMOVE},
        std::uint32_t{platform::WM_MOUSEWHEEL}, kMsgKeyPressed, kMsgKeyReleased, std::uint32_t{platform::WM_KEYDOWN}}) {
    stage_->HandleMessage(nullptr, message, 0, 0);
  }
  sub.Request(CScriptCommand(CSubStage::kReleaseRequest));
  stage_->HandleMessage(nullptr, kMsgKeyPressed, 0, 0);
  EXPECT_EQ(recorder.messages,
            (std::vector<std::uint32_t>{platform::WM_LBUTTONDOWN, platform::WM_KEYDOWN, kMsgKeyPressed}));
  // Suspended, the node's chain is out of the stage's until it resumes.
  recorder.messages.clear();
  sub.Suspend();
  stage_->HandleMessage(nullptr, platform::WM_LBUTTONDOWN, 0, 0);
  sub.Resume();
  stage_->HandleMessage(nullptr, platform::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(recorder.messages, (std::vector<std::uint32_t>{platform::WM_LBUTTONUP}));
  sub.RemoveMessageListener(&recorder);
}

TEST_F(SubStageTest, LayerTweensAndTheDelayedStart) {
  CSubStage& sub = Started("Default");
  // The front layer fades from its opacity; the shared value eases to its end.
  CNodeValueTweenAction fade(0.0, 100, nullptr);
  CNodeLinkedValueTweenAction slide(0.0, 200, nullptr);
  sub.AddAction(&fade);
  sub.AddAction(&slide);
  Frame(*stage_, 50);
  EXPECT_DOUBLE_EQ(sub.GetFrontPlacement().GetOpacity(), 0.5);
  EXPECT_DOUBLE_EQ(sub.GetSharedValue().Get(), 0.75);
  Frame(*stage_, 50);
  EXPECT_DOUBLE_EQ(sub.GetFrontPlacement().GetOpacity(), 0.0);
  EXPECT_EQ(sub.GetTweens().GetValueTween(), nullptr);
  // A held script starts when the delay is over; the delay counts the tempo when asked to.
  sub.SetActive(false);
  sub.options.tempoScaledStartDelay = true;
  sub.SetTempo(0.5);
  CNodeDelayedResumeAction start(100);
  sub.AddAction(&start);
  EXPECT_TRUE(sub.IsStartDelayPending());
  Frame(*stage_, 100);
  EXPECT_TRUE(sub.IsStartDelayPending());
  EXPECT_FALSE(sub.IsScriptRunning());
  Frame(*stage_, 100);
  EXPECT_FALSE(sub.IsStartDelayPending());
  EXPECT_TRUE(sub.IsScriptRunning());
  // Finishing a pending delay starts the script at once.
  sub.SetActive(false);
  sub.AddAction(&start);
  sub.FinishStartDelay();
  EXPECT_TRUE(sub.IsScriptRunning());
  EXPECT_EQ(sub.GetTweens().GetTrigger(), nullptr);
}

TEST_F(SubStageTest, ARestartKeepsOrClearsTheChildrenAndRunsTheNewLabelAtOnce) {
  CSubStage& sub = Started("Default");
  sub.RestartScript(sub.GetScriptPath(), CScriptCommand("Again"), false);
  EXPECT_EQ(N(sub), 50);
  EXPECT_NE(sub.FindByPath("front"), nullptr);
  sub.RestartScript(sub.GetScriptPath(), CScriptCommand(), true);
  // The default label built the children again.
  EXPECT_EQ(N(sub), 1);
  EXPECT_NE(sub.FindByPath("back"), nullptr);
}

TEST_F(SubStageTest, TheGameLayerReleasesADecorWaitAndSkipsAKeyWait) {
  CSubStage& sub = Started("Empty");
  sub.RestartScript(CPath("Script\\sub.txt"), CScriptCommand("Held"), false);
  Frame(*stage_, 17);
  EXPECT_EQ(N(sub), 0);
  EXPECT_FALSE(sub.ReleaseDecorWait("other"));
  EXPECT_TRUE(sub.ReleaseDecorWait("spin"));
  Frame(*stage_, 17);
  EXPECT_EQ(N(sub), 7);
  sub.SkipKeyWait();
  Frame(*stage_, 17);
  EXPECT_EQ(N(sub), 8);
}

}  // namespace
