// The stage's frame loop: waits, thread events, frame breaks, label calls, the ready block, messages and the
// end of a second activation.
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/errors/CException.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/device/SoundDevice.h"
#include "09-scene/tasks/CScriptStatementAction.h"
#include "09-scene/threads/CScriptThread.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "10-action/sound/CSoundCommandAction.h"
#include "10-action/sound/CSoundPathAction.h"
#include "10-action/sound/SoundGroupActions.h"
#include "10-action/sound/SoundModes.h"
#include "StageTestSupport.h"

namespace {

using stagetest::StageTest;

// A statement that ends the frame's script run, as DiscardElapsedTime does.
class BreakFrameAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<BreakFrameAction>(); }
  int GetTypeCode() const override { return 39999; }
  void Execute(CScriptContext& context) const override { context.BreakFrame(); }
};

// A node that reports itself loading for a number of polls.
class LoadingBox final : public scenetest::Box {
 public:
  explicit LoadingBox(int polls) : polls_(polls) {}
  // The copy takes over the polls still left at that moment, not the number the box was built
  // with.
  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<LoadingBox>(*this); }
  // Gives the polls left and then counts one down: a box built with 3 answers 3, 2, 1 and from
  // then on 0, which means loaded. At 0 the count stays put, so it can't go negative.
  std::int32_t Refresh() override { return polls_ > 0 ? polls_-- : 0; }

 private:
  int polls_;
};

// Puts the action in place of the label's first statement of that type code.
void ReplaceFirst(CCompiledBlock& label, int typeCode, std::unique_ptr<CAction> action) {
  // The label's list holds the statements of a ready section in line with the rest, ahead of what
  // follows the section. ReadyTest relies on this: the first operate found is the one inside the
  // section.
  const auto& statements = label.GetStatements();
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (statements[i]->GetAction()->GetTypeCode() == typeCode) {
      label.ReplaceAction(static_cast<int>(i), std::move(action));
      // Leaving here keeps the scan off a list that has just changed and the action from being
      // moved twice.
      return;
    }
  }
  ADD_FAILURE() << "no statement of type " << typeCode;
}

// Frames of ms until the variable turns 1; the number of that frame (0 for none within the limit).
int FrameWhereSet(CStage& stage, const std::string& name, std::uint32_t ms, int limit = 200) {
  // Frames count from this call, not from the stage's start, so a test that has already played
  // some must add them. The variable is looked at after each frame, and a value other than 0 ends
  // the search.
  for (int frame = 1; frame <= limit; ++frame) {
    StageTest::Frame(stage, ms);
    if (StageTest::Variable(stage, name).GetInt() != 0) {
      return frame;
    }
  }
  return 0;
}

TEST_F(StageTest, AWaitOf500MsAt17MsFramesEndsInFrame30) {
  WriteScript("int $after = 0;\nmotion Main() { wait 500; operate $after = 1; }\n");
  CStage& stage = Start("Main");
  // 29 frames make 493 ms, still short of 500; the 30th brings 510.
  EXPECT_EQ(FrameWhereSet(stage, "after", 17), 30);
  EXPECT_TRUE(stage.IsIdle());
}

TEST_F(StageTest, AThreadEventSplitsTheFrameWhereItFalls) {
  WriteScript("motion Main() { wait 1000; }\nmotion Worker() { wait 5; wait 100; }\n");
  CStage& stage = Start("Main");
  scenetest::Box* box = scenetest::AddStarted(stage.GetRoot(), "box");
  stage.GetThreadList()->Add(std::make_unique<CScriptThread>(stage, CPath(), CScriptCommand("Worker")));
  Frame(stage, 17);
  // The worker's first wait ends 5 ms into the frame, so the nodes advance by 5, the thread runs,
  // and they advance by the other 12. The waits of 1000 and 100 end outside this frame and cut
  // nothing.
  EXPECT_EQ(box->updates, (std::vector<std::uint32_t>{5, 12}));
}

TEST_F(StageTest, ABrokenFrameDropsItsRestAndTheNextCountsOneStep) {
  WriteScript("int $n = 0;\nmotion Main() { wait 10; operate $n = 1; wait 1000; }\n");
  auto made = Make("Main");
  // The label has to be changed before Start, which already runs the script up to its first wait.
  ReplaceFirst(Label(*made, "Main"), kActionOperate, std::make_unique<BreakFrameAction>());
  CStage& stage = Start(std::move(made));
  scenetest::Box* box = scenetest::AddStarted(stage.GetRoot(), "box");
  // These flags are shared by the whole program. Clearing this one first means that what the clock
  // reads below comes from the broken frame.
  GetGameTimeFlags().timeReset = false;
  Frame(stage, 40);
  // The break comes at 10 ms, and the other 30 of the 40 never reach the nodes.
  EXPECT_EQ(box->updates, (std::vector<std::uint32_t>{10}));
  CGameClock clock;
  clock.Restart(0);
  // 5000 ms have gone by on this clock, yet after the break it counts a single step.
  EXPECT_EQ(clock.Next(5000, GetGameTimeFlags(), {}), CGameClock::kFrameMs);
  Frame(stage, 40);
  EXPECT_EQ(box->updates, (std::vector<std::uint32_t>{10, 40}));
}

TEST_F(StageTest, ALabelCallRunsAtOnceUpToItsFirstWait) {
  WriteScript(
      "int $n = 0;\nmotion Main() { operate $n = 1; }\nmotion Other(int $v = 0) { operate $n = $v; "
      "wait 50; operate $n = 7; }\n");
  CStage& stage = Start("Main");
  EXPECT_TRUE(stage.IsIdle());
  CScriptCommand call("Other");
  call.AddInt("v", 3);
  // No frame is played between the call and the check, so the 3 must come from the call itself.
  // The wait of 50 then holds at 49 ms and ends at exactly 50.
  stage.CallLabelHere(call);
  EXPECT_EQ(Variable(stage, "n").GetInt(), 3);
  Frame(stage, 49);
  EXPECT_FALSE(stage.IsIdle());
  Frame(stage, 1);
  EXPECT_EQ(Variable(stage, "n").GetInt(), 7);
  EXPECT_TRUE(stage.IsIdle());
}

TEST_F(StageTest, TheEndlessLoopReportComesEveryMillionStatements) {
  WriteScript("int $i = 0;\nmotion Main() { while ($i < 400000) { operate $i = $i + 1; } }\n");
  CStage& stage = Start("Main");
  EXPECT_EQ(Variable(stage, "i").GetInt(), 400000);
  // At three statements a round, 400,000 rounds make 1.2 million: past the first million but short
  // of the second, hence one box. The loop still reaches its end, so the report doesn't stop it.
  EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"InfiniteLoop Error 20580-1609"}));
}

// A logout while a script holds the thread in a loop (one that spins for ever, its reports stopped by the player,
// stands here as one that would run 900,000 statements): the loop looks for the request itself, since nothing
// takes the window system's events meanwhile, and ends with the run (no box: nobody is there to read it), wherever
// the loop runs.
TEST_F(StageTest, ALoopThatHoldsTheThreadEndsWhenTheProgramIsToldToEnd) {
  // The 900,000 statements stay below the million that brings the endless loop report, so a box in
  // the list would not come from that.
  const std::string loop = "while ($i < 300000) { operate $i = $i + 1; }";
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"statements", "motion Main() { " + loop + " }\n"},
      {"function",
       "function int F() { while ($i < 300000) { $i = $i + 1; } return $i; }\n"
       "motion Main() { operate $i = F(); }\n"},
      {"thread", "motion Spin() { " + loop + " }\nmotion Main() { ThreadCreate(name = \"t\", call = @Spin()); }\n"},
      {"ready section", "motion Main() { ready(time = 500) { " + loop + " } }\n"},
      {"constructor", "class S { method S() { " + loop +
                          " } }\nmotion Main() { ready(time = 500) { CreateObject(name = \"s\", class = @S()); } }\n"},
  };
  // With readying on, a section is prepared within Start. With it off, a section of 500 ms waits
  // for the first frame, and the last two cases would not reach their loop in Start.
  GetSystemConfig().IsReadyable = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetErrorReportsForTest();
    manager_ = std::make_unique<CSceneManager>();
    // The cases write their scripts to the same place, so the module and the pack of the case
    // before must go or they could be played again.
    GetSharedModuleCache().Purge();
    GetPackTable().Clear();
    WriteScript("int $i = 0;\n" + c.script);
    platform::ScopedHeadlessWindowSystem system;
    // The request has to be waiting before Start, because the loop runs inside it and this thread
    // gets no later chance to make one.
    system.InjectQuitRequest();
    EXPECT_THROW(Start("Main"), CException_Abort) << "the loop ran to its end";
    // The end counts as an error already shown, although the list of boxes stays empty.
    EXPECT_TRUE(IsErrorShown());
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{});
    boxes_.Clear();
  }
}

// The ready section: a created node that loads for three polls, then the statement after the section.
class ReadyTest : public StageTest {
 protected:
  // The operate in the section is a placeholder, since a script can't name a LoadingBox; it gives
  // way to the action that creates one. The operate after the section stays and marks in $done
  // when the script gets past it.
  CStage& StartReady(int polls) {
    WriteScript("int $done = 0;\nmotion Main() { ready(time = 500) { operate $done = 0; } operate $done = 1; }\n");
    auto made = Make("Main");
    ReplaceFirst(Label(*made, "Main"), kActionOperate,
                 std::make_unique<CCreateAction>("made", std::make_unique<LoadingBox>(polls)));
    return Start(std::move(made));
  }
  static bool Made(CStage& stage) { return stage.GetRoot().FindByPath("made") != nullptr; }
};

TEST_F(ReadyTest, WithReadyingOffTheSectionRunsAsStatementsThenWaits) {
  GetSystemConfig().IsReadyable = false;
  CStage& stage = StartReady(3);
  EXPECT_FALSE(Made(stage));
  Frame(stage, 17);
  EXPECT_TRUE(Made(stage));
  // The frame that made the node came before this count: 1 + 29 = 30 frames, or 510 ms, the first
  // total past 500.
  EXPECT_EQ(FrameWhereSet(stage, "done", 17), 29);
}

TEST_F(ReadyTest, WithReadyingOnThePreparedNodeAppearsOnceLoadedAndTheTimeIsWaitedOut) {
  GetSystemConfig().IsReadyable = true;
  CStage& stage = StartReady(3);
  EXPECT_TRUE(stage.GetReadyBlock().IsActive());
  // One poll a frame: the box answers 3, 2 and 1 in these frames, and the 0 of the fourth lets the
  // node in.
  for (int frame = 1; frame <= 3; ++frame) {
    Frame(stage, 17);
    EXPECT_FALSE(Made(stage)) << frame;
  }
  Frame(stage, 17);
  EXPECT_TRUE(Made(stage));
  EXPECT_FALSE(stage.GetReadyBlock().IsActive());
  // 500 ms after the ready statement: frame 30.
  EXPECT_EQ(FrameWhereSet(stage, "done", 17), 26);
}

TEST_F(ReadyTest, LoadsStillPendingWhenTheTimeIsOverRunTheSectionAtOnce) {
  GetSystemConfig().IsReadyable = true;
  // A thousand polls outlast the 30 frames played here, so it is the time and not the loading that
  // ends the wait.
  CStage& stage = StartReady(1000);
  for (int frame = 1; frame <= 29; ++frame) {
    Frame(stage, 17);
  }
  EXPECT_FALSE(Made(stage));
  Frame(stage, 17);
  EXPECT_TRUE(Made(stage));
  // The section runs in the frame where the time ends (510 ms), but the statement after it waits
  // for the next one, frame 31 instead of the 30 of the other cases.
  EXPECT_EQ(Variable(stage, "done").GetInt(), 0);
  EXPECT_EQ(FrameWhereSet(stage, "done", 17), 1);
}

// A mono 8-bit PCM WAVE file of 100 ms.
std::string WaveFile() {
  // Writes the low byte first, as WAVE files need: 44100 is 0xAC44 and becomes 44 AC 00 00.
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
      out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
  };
  // In unsigned 8-bit samples 0x80 is the middle, so this is silence: 4410 samples at 44100 a
  // second.
  const std::string data(4410, '\x80');
  const std::string format = le(1, 2) + le(1, 2) + le(44100, 4) + le(44100, 4) + le(1, 2) + le(8, 2);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8 + 16 for the format and 8 +
  // 4410 for the data make 4446.
  return "RIFF" + le(static_cast<std::uint32_t>(4 + 8 + format.size() + 8 + data.size()), 4) + "WAVE" + "fmt " +
         le(static_cast<std::uint32_t>(format.size()), 4) + format + "data" + le(4410, 4) + data;
}

TEST_F(ReadyTest, ASoundFileOfTheSectionOpensAheadIntoAChannelThatTakesTheTargetsPlace) {
  GetSystemConfig().IsReadyable = true;
  // The switch is global, so its old value is put back after the block.
  const bool available = SoundAvailable;
  SoundAvailable = true;
  {
    CSoundUser user;
    manager_ = std::make_unique<CSceneManager>(std::make_unique<CSoundManager>());
    temp_.Write("se.wav", WaveFile());
    WriteScript("int $done = 0;\nmotion Main() { ready(time = 500) { operate $done = 0; } operate $done = 1; }\n");
    auto made = Make("Main");
    ReplaceFirst(
        Label(*made, "Main"), kActionOperate,
        std::make_unique<CSoundCommandAction>(
            "SE1", std::make_unique<CSoundPathAction>(CPath(temp_.Engine() + "se.wav"), kOverlapAuto, kBufferAuto)));
    CStage& stage = Start(std::move(made));
    CSoundManager& sound = *manager_->GetSoundManager();
    // Start has already begun to prepare the section, so this gives SE1 a channel of its own while
    // the prepared one waits. Without it there would be nothing to compare with after the
    // exchange.
    CSoundCommandAction("", std::make_unique<CSoundLoadAction>("SE1")).Execute(stage);
    CSoundChannel* before = sound.FindChannelBySpec("SE1");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(FrameWhereSet(stage, "done", 17), 30);
    // The channel opened ahead replaced the one the section names; a load in place would have kept it.
    CSoundChannel* after = sound.FindChannelBySpec("SE1");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->GetSound().GetPath().Equals(CPath(temp_.Engine() + "se.wav")));
    // The manager is a member and would outlive the sound user of this block, so it is dropped
    // while that user still stands.
    manager_.reset();
  }
  SoundAvailable = available;
}

TEST_F(ReadyTest, AZeroTimePreparesNothing) {
  GetSystemConfig().IsReadyable = true;
  WriteScript("int $done = 0;\nmotion Main() { ready(time = 0) { operate $done = 1; } }\n");
  CStage& stage = Start("Main");
  EXPECT_FALSE(stage.GetReadyBlock().IsActive());
  // The section has run as plain statements within Start, without a frame being played.
  EXPECT_EQ(Variable(stage, "done").GetInt(), 1);
}

TEST_F(StageTest, ASecondActivationEndsTheWaiterItHeld) {
  WriteScript("motion Main() { WaitKey(); }\n");
  CStage& stage = Start("Main");
  ASSERT_NE(stage.GetWaiter(), nullptr);
  // The key waiter and the focus manager, each once.
  EXPECT_EQ(stage.CountListeners(), 2);
  stage.Activate(*manager_);
  ASSERT_NE(stage.GetWaiter(), nullptr);
  // The second activation runs the script again and makes a new key waiter. A count above 2 would
  // mean the old one was still listening.
  EXPECT_EQ(stage.CountListeners(), 2);
}

TEST_F(StageTest, TheMouseMessageMovesThePickedPath) {
  CStage& stage = Start(std::make_unique<CStage>(CPath(), CScriptCommand()));
  stage.InsertNode("box", std::make_unique<scenetest::Box>(100, 100, 0, 10, 10));
  stage.InputStep();
  EXPECT_EQ(stage.GetHitPath(), "");
  // The message packs the point as y in the high half and x in the low: 104,105 falls inside the
  // box of 10 by 10 at 100,100.
  stage.HandleMessage(nullptr, platform::WM_MOUSEMOVE, 0, (105 << 16) | 104);
  EXPECT_EQ(stage.GetHitPath(), "box");
}

TEST_F(StageTest, AStageWithoutScriptOnlyAdvancesTime) {
  CStage& stage = Start(std::make_unique<CStage>(CPath(), CScriptCommand()));
  scenetest::Box* box = scenetest::AddStarted(stage.GetRoot(), "box");
  Frame(stage, 17);
  EXPECT_TRUE(stage.IsIdle());
  // With no script there are no events to cut the frame, so the 17 ms arrive in one piece.
  EXPECT_EQ(box->updates, (std::vector<std::uint32_t>{17}));
}

}  // namespace
