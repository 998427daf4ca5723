// Script objects in a stage: the constructor and "OnEnter" on entering, events by request, the lock, waits in
// time slices, the acting queries, clones, and the object node's settings-change listener.
#include "07-app/config/ConfigChange.h"
#include "09-scene/node/CObjectNode.h"
#include "10-action/NodeTweenActions.h"
#include "13-stage/StageTestSupport.h"

namespace {

using stagetest::StageTest;

// A class that writes each label it runs into the module's log.
constexpr const char* kProbeScript = R"(string $log = "";
class Probe {
  int $n = 0;
  method Probe(int $start = 0) { operate $n = $start; operate $log = $log + "ctor,"; }
  method OnEnter() { operate $log = $log + "enter,"; wait 250; operate $log = $log + "after,"; }
  method Ping() { operate $log = $log + "ping,"; }
  method Add(int $by = 1) { operate $n = $n + $by; }
  method OnConfig_Changed() { operate $log = $log + "config,"; }
}
class Quiet { method OnEnter() { operate $log = $log + "quiet,"; } }
class Built {
  int $n = 0;
  method Built(int $start = 0) { operate $n = $start; operate $log = $log + "ctor,"; CreateNode(name = "part", x = 5); }
  method OnEnter() { operate $log = $log + "enter,"; }
}
motion Main() {
  CreateObject(name = "obj", class = @Probe(start = 3));
  wait 100000;
}
motion Two() {
  CreateObject(name = "a", class = @Probe());
  CreateObject(name = "b", class = @Probe());
  wait 100000;
}
motion NoConstructor() { CreateObject(name = "q", class = @Quiet()); wait 100000; }
motion Unbound() { CreateObject(name = "u"); wait 100000; }
motion Ready() { ready(time = 100) { CreateObject(name = "obj", class = @Built(start = 4)); } wait 100000; }
)";

class ScriptObjectTest : public StageTest {
 protected:
  CObjectNode& Object(CStage& stage, const std::string& name) {
    auto* object = dynamic_cast<CObjectNode*>(stage.GetRoot().FindByPath(name));
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  static std::string Log(CStage& stage) { return Variable(stage, "log").GetString(); }
  static std::int32_t Member(CScriptObject& object, const std::string& name) {
    const CScriptTypedValue* member = object.GetMembers().FindMember(name);
    return member != nullptr ? member->GetValue().GetInt() : -1;
  }
};

TEST_F(ScriptObjectTest, ConstructorThenOnEnterRunAtOnceAndTheWaitHoldsBetweenFrames) {
  WriteScript(kProbeScript);
  CStage& stage = Start("Main");
  CObjectNode& object = Object(stage, "obj");
  EXPECT_EQ(object.GetTypeCode(), 3009);
  // The constructor took its argument from the creation command.
  EXPECT_EQ(Member(object, "n"), 3);
  EXPECT_EQ(Log(stage), "ctor,enter,");
  EXPECT_TRUE(object.IsActing(kChannelAll));
  EXPECT_EQ(object.GetRestActionTime(kChannelEffect), kEndlessRestTime);
  // 250 ms at 100 ms frames: the third frame runs the statement after the wait.
  Frame(stage, 100);
  Frame(stage, 100);
  EXPECT_EQ(Log(stage), "ctor,enter,");
  Frame(stage, 100);
  EXPECT_EQ(Log(stage), "ctor,enter,after,");
  // The label ran out: the script part no longer acts.
  EXPECT_TRUE(object.IsIdle());
  EXPECT_FALSE(object.IsActing(kChannelAll));
  EXPECT_EQ(object.GetRestActionTime(kChannelEffect), 0u);
}

TEST_F(ScriptObjectTest, TheWaitGivesTheChildrenTheirTimeInSlices) {
  WriteScript(kProbeScript);
  CStage& stage = Start("Main");
  CObjectNode& object = Object(stage, "obj");
  scenetest::Box* child = scenetest::AddStarted(object, "child");
  Frame(stage, 100);
  Frame(stage, 100);
  Frame(stage, 100);
  // 50 ms up to the end of the wait, then the rest of the frame after the script stopped.
  EXPECT_EQ(child->updates, (std::vector<std::uint32_t>{100, 100, 50, 50}));
}

TEST_F(ScriptObjectTest, AnEventAbandonsTheWaitAndRunsItsLabelAtOnce) {
  WriteScript(kProbeScript);
  CStage& stage = Start("Main");
  CObjectNode& object = Object(stage, "obj");
  object.Request(CScriptCommand("Ping"));
  EXPECT_EQ(Log(stage), "ctor,enter,ping,");
  // The abandoned wait never ends.
  for (int i = 0; i < 5; ++i) {
    Frame(stage, 100);
  }
  EXPECT_EQ(Log(stage), "ctor,enter,ping,");
  // A request's arguments reach the label; a name without a label raises nothing.
  CScriptCommand add("Add");
  add.AddInt("by", 4);
  object.Request(add);
  EXPECT_EQ(Member(object, "n"), 7);
  object.Request(CScriptCommand("NoSuchLabel"));
  EXPECT_EQ(Log(stage), "ctor,enter,ping,");
}

TEST_F(ScriptObjectTest, LockBlocksEventsUntilUnlock) {
  WriteScript(kProbeScript);
  CStage& stage = Start("Main");
  CObjectNode& object = Object(stage, "obj");
  object.Request(CScriptCommand(CScriptObject::kLockRequest));
  EXPECT_TRUE(object.IsLocked());
  object.Request(CScriptCommand("Ping"));
  EXPECT_EQ(Log(stage), "ctor,enter,");
  object.Request(CScriptCommand(CScriptObject::kUnlockRequest));
  object.Request(CScriptCommand("Ping"));
  EXPECT_EQ(Log(stage), "ctor,enter,ping,");
}

TEST_F(ScriptObjectTest, ClassesWithoutConstructorOrWithoutName) {
  WriteScript(kProbeScript);
  // No constructor label: OnEnter still runs.
  CStage& quiet = Start("NoConstructor");
  EXPECT_EQ(Log(quiet), "quiet,");
  EXPECT_NE(Object(quiet, "q").GetBoundClass(), nullptr);
  // No class at all: nothing is bound and requests raise nothing.
  manager_ = std::make_unique<CSceneManager>();
  CStage& unbound = Start("Unbound");
  CObjectNode& object = Object(unbound, "u");
  EXPECT_EQ(object.GetBoundClass(), nullptr);
  object.Request(CScriptCommand("Ping"));
  EXPECT_EQ(Log(unbound), "");
}

TEST_F(ScriptObjectTest, ACloneStartsUnboundAndRunsItsConstructorAgainWhenItEnters) {
  WriteScript(kProbeScript);
  CStage& stage = Start("Main");
  CObjectNode& object = Object(stage, "obj");
  object.Request(CScriptCommand("Add"));
  std::unique_ptr<CNodeBase> copy = object.Clone();
  auto* clone = dynamic_cast<CObjectNode*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetBoundClass(), nullptr);
  EXPECT_TRUE(clone->IsIdle());
  stage.InsertNode("copy", std::move(copy));
  EXPECT_EQ(Member(*clone, "n"), 3);
  EXPECT_EQ(Log(stage), "ctor,enter,ctor,enter,");
}

TEST_F(ScriptObjectTest, EverySettingsChangeReachesEachListeningObjectUntilSuspended) {
  WriteScript(kProbeScript);
  CStage& stage = Start("Two");
  CObjectNode& a = Object(stage, "a");
  EXPECT_EQ(Log(stage), "ctor,enter,ctor,enter,");
  // Both run their label for one change; the message stays unhandled for the other listeners.
  EXPECT_EQ(stage.HandleMessage(nullptr, kMsgConfigChanged, 0, 0), 0);
  EXPECT_EQ(Log(stage), "ctor,enter,ctor,enter,config,config,");
  a.Suspend();
  stage.HandleMessage(nullptr, kMsgConfigChanged, 0, 0);
  EXPECT_EQ(Log(stage), "ctor,enter,ctor,enter,config,config,config,");
  a.Resume();
  stage.HandleMessage(nullptr, kMsgConfigChanged, 0, 0);
  EXPECT_EQ(Log(stage), "ctor,enter,ctor,enter,config,config,config,config,config,");
  // A deleted object leaves the chain.
  stage.GetRoot().DeleteByPath("b");
  stage.HandleMessage(nullptr, kMsgConfigChanged, 0, 0);
  EXPECT_EQ(Log(stage), "ctor,enter,ctor,enter,config,config,config,config,config,config,");
}

TEST_F(ScriptObjectTest, TheObjectKeepsItsTweens) {
  WriteScript(kProbeScript);
  CStage& stage = Start("Main");
  CObjectNode& object = Object(stage, "obj");
  EXPECT_EQ(object.GetTweenValue(), 1.0);
  CNodeValueTweenAction fade(0.0, 200, nullptr);
  object.AddAction(&fade);
  Frame(stage, 100);
  EXPECT_DOUBLE_EQ(object.GetTweenValue(), 0.5);
  Frame(stage, 100);
  EXPECT_DOUBLE_EQ(object.GetTweenValue(), 0.0);
  // A stopped script starts again when the delayed resume fires.
  object.SetActive(false);
  CNodeDelayedResumeAction resume(150);
  object.AddAction(&resume);
  Frame(stage, 100);
  EXPECT_FALSE(object.IsScriptStarted());
  Frame(stage, 100);
  EXPECT_TRUE(object.IsScriptStarted());
  // A delay of 0 fires as the object takes it in.
  object.SetActive(false);
  CNodeDelayedResumeAction now(0);
  object.AddAction(&now);
  EXPECT_TRUE(object.IsScriptStarted());
}

TEST_F(ScriptObjectTest, AnObjectBuiltAheadRunsItsConstructorOnceAndItsStatementsWithTheSection) {
  GetSystemConfig().IsReadyable = true;
  WriteScript(kProbeScript);
  CStage& stage = Start("Ready");
  // The constructor ran while the section was prepared; the object is not in the tree yet.
  EXPECT_EQ(Log(stage), "ctor,");
  EXPECT_EQ(stage.GetRoot().FindByPath("obj"), nullptr);
  for (int frame = 0; frame < 10 && stage.GetRoot().FindByPath("obj") == nullptr; ++frame) {
    Frame(stage, 17);
  }
  CObjectNode& object = Object(stage, "obj");
  EXPECT_EQ(Log(stage), "ctor,enter,");
  EXPECT_EQ(Member(object, "n"), 4);
  // The constructor's own statements act below the object.
  CNodeBase* part = object.FindByPath("part");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetPosX(), 5);
}

}  // namespace
