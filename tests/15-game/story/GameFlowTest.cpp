// The game-flow screen: the cycle of states and what each pushes, the events the pushed screens return with, the
// resumes of a loaded play, the end of a play, and the game's maker of the screen.
#include <functional>

#include "02-base/errors/CException.h"
#include "02-base/pack/PackTable.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/screens/CTitleScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "15-game/story/CGameFlowScreen.h"
#include "tests/15-game/story/GameScreensTestSupport.h"
#include "tests/support/SjisLiteral.h"

namespace storytest {
namespace {

// What the flow pushes stands in as a screen without a script; the test returns from it with an event.
class PushedStandIn final : public CScreen {
 public:
  PushedStandIn() : CScreen(CPath(), CScriptCommand("Main")) {}
  std::unique_ptr<CScene> Clone() const override { return std::make_unique<PushedStandIn>(); }
};

// The flow screen logging each screen it pushes as "<flow state> <screen>" (an event with its arguments), with the
// turn when it is counted.
class TracedFlow final : public CGameFlowScreen {
 public:
  explicit TracedFlow(Lines& log) : log_(log) {}

  using CGameFlowScreen::RunStates;

 protected:
  std::unique_ptr<CScene> MakeEventScreen(const CPath& storyFile, const CScriptCommand& command) override {
    // The story file as the file-path list names it, below the game folder.
    const std::string& file = storyFile.GetText();
    const std::size_t folder = file.rfind("Story\\");
    Log((folder == std::string::npos ? file : file.substr(folder)) + " " +
        (command.GetName().empty() ? "resume" : command.ToSource()));
    return std::make_unique<PushedStandIn>();
  }
  std::unique_ptr<CScene> MakeEyeCatchScreen() override {
    Log("eye-catch turn " + std::to_string(GetCurrentProgress().GetTurn()));
    return std::make_unique<PushedStandIn>();
  }
  std::unique_ptr<CScene> MakeSelectScreen(bool resumed) override {
    Log(resumed ? "select resumed" : "select");
    return std::make_unique<PushedStandIn>();
  }
  std::unique_ptr<CScene> MakeReportScreen() override {
    Log("report");
    return std::make_unique<PushedStandIn>();
  }

 private:
  void Log(const std::string& what) {
    log_.push_back(std::to_string(GetCurrentProgress().GetFlowState()) + " " + what);
  }
  Lines& log_;
};

constexpr const char* kTitleScript =
    "motion Main() { }\nmotion Logo() { }\nmotion Demo() { }\nmotion TitleLong() { }\nmotion TitleShort() { }\n"
    "motion TitleMain() { }\n";

class GameFlowTest : public GameScreensTest {
 protected:
  void SetUp() override {
    GameScreensTest::SetUp();
    DataTree tree = GameScreensTree();
    tree["VPSystem/FilePath.txt"] += "\"GameEvent\", \"../Story/Event.txt\"\n";
    tree["Story/Event.txt"] = "method Event_Prologue() { }\n";
    tree["ZAZazadoz/Script/Title.txt"] = kTitleScript;
    // The base screen loaded the game data before the tree had its story file: the packs and the data anew.
    manager_ = std::make_unique<CSceneManager>();
    GetPackTable().Clear();
    WriteTree(tree);
    CScreen::ResetGameDataForTest();
  }

  // The flow over the base screen, or as the only scene; the play is the loaded one when given (the first screen
  // loads the game data, which starts a fresh play).
  TracedFlow& StartFlow(bool alone = false, const std::function<void()>& load = nullptr) {
    auto flow = std::make_unique<TracedFlow>(log_);
    flow_ = flow.get();
    if (alone) {
      if (load) {
        load();
      }
      manager_->StartScene(std::move(flow));
      return *flow_;
    }
    auto base = std::make_unique<screentest::BaseScreen>();
    base_ = base.get();
    if (load) {
      load();
    }
    manager_->StartScene(std::move(base));
    manager_->PushScene(std::move(flow));
    return *flow_;
  }
  // The pushed screen returns to the flow with the event.
  Lines Return(const std::string& event = "") {
    EXPECT_EQ(manager_->PopScene(event), CSceneManager::kPopDone);
    return TakeLog();
  }
  // A play loaded in the flow state, with the turn and the queued level-ups.
  static std::function<void()> LoadedPlay(std::int32_t state, std::int32_t turn, int events) {
    return [=] { LoadPlay(state, turn, events); };
  }
  static void LoadPlay(std::int32_t state, std::int32_t turn, int events) {
    CGameProgress& progress = GetCurrentProgress();
    progress.SetFlowState(state);
    progress.SetTurn(turn);
    for (int i = 0; i < events; ++i) {
      progress.PushEvent(0, 2 + i);
    }
  }

  TracedFlow* flow_ = nullptr;
};

std::string Event(const std::string& call) { return std::string("Story\\Event.txt ") + call; }

TEST_F(GameFlowTest, APlayRunsPrologueThenTurnsOfStoryChoiceReportAndLevelUps) {
  StartFlow();
  EXPECT_EQ(TakeLog(), (Lines{"200 " + Event("@Event_Prologue()")}));
  // The play starts from the rules: initial values, and the favors available then entered (B waits for A).
  CGameProgress& progress = GetCurrentProgress();
  EXPECT_EQ(progress.GetState().heroines[1].energy, 4);
  EXPECT_EQ(progress.GetState().heroines[2].energy, 12);
  EXPECT_EQ(progress.EnteredFavors(), (std::set<std::string>{"A"}));
  EXPECT_EQ(progress.GetTurn(), 0);

  EXPECT_EQ(Return(), (Lines{"102 eye-catch turn 1"}));
  EXPECT_EQ(Return(), (Lines{"201 " + Event("@Event_Story()")}));
  EXPECT_EQ(Return(), (Lines{"103 eye-catch turn 1"}));
  EXPECT_EQ(Return(), (Lines{"202 " + Event("@Event_PromoteBegin()")}));
  EXPECT_EQ(Return(), (Lines{"100 select"}));
  progress.SetChoice(CGameProgress::kChoiceFavor, "A");
  EXPECT_EQ(Return("FavorStart"), (Lines{"203 " + Event("@Event_Favor(favor=\"A\")")}));
  EXPECT_EQ(Return(), (Lines{"101 report"}));
  // The report queued two level-ups: one event each, oldest first, each taken off the queue as it starts.
  progress.PushEvent(0, 2);
  progress.PushEvent(2, 3);
  EXPECT_EQ(Return(), (Lines{"205 " + Event("@Event_LevelUp(char=\"" + Sjis("ミオネ") + "\", level=2)")}));
  EXPECT_EQ(progress.GetEvents().size(), 1u);
  EXPECT_EQ(Return(), (Lines{"205 " + Event("@Event_LevelUp(char=\"" + Sjis("エルシア") + "\", level=3)")}));
  EXPECT_EQ(Return(), (Lines{"206 " + Event("@Event_PromoteEnd()")}));
  EXPECT_EQ(Return(), (Lines{"102 eye-catch turn 2"}));
  EXPECT_EQ(progress.GetChoice(), CGameProgress::kChoiceNone);
  EXPECT_EQ(progress.SelectedFavor(), "");

  // A rest turn whose report queues nothing goes straight to the promotion's end.
  for (int i = 0; i < 4; ++i) {
    Return();
  }
  EXPECT_EQ(Return("RestStart"), (Lines{"204 " + Event("@Event_Rest()")}));
  EXPECT_EQ(Return(), (Lines{"101 report"}));
  EXPECT_EQ(Return(), (Lines{"206 " + Event("@Event_PromoteEnd()")}));
  EXPECT_EQ(Cascade(), Lines{});
}

TEST_F(GameFlowTest, TheSelectStateChoosesAgainAfterAnyOtherEvent) {
  StartFlow(false, LoadedPlay(CGameFlowScreen::kPromoteBegin, 1, 0));
  TakeLog();
  EXPECT_EQ(Return(), (Lines{"100 select"}));
  ASSERT_EQ(GetCurrentProgress().GetFlowState(), CGameFlowScreen::kSelect);
  // The turn has its auto-save already: the select screen comes back as after a load.
  EXPECT_EQ(Return(""), (Lines{"100 select resumed"}));
  EXPECT_EQ(Return("Menu"), (Lines{"100 select resumed"}));
  EXPECT_EQ(Return("RestStart"), (Lines{"204 " + Event("@Event_Rest()")}));
}

struct ResumeCase {
  const char* name;
  std::int32_t state;
  int events;
  Lines pushed;
  // What the pushed screen's return starts.
  Lines next;
};

class GameFlowResumeTest : public GameFlowTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(GameFlowResumeTest, GoesOnWhereThePlayWasSaved) {
  const ResumeCase& c = GetParam();
  StartFlow(false, LoadedPlay(c.state, 5, c.events));
  EXPECT_EQ(TakeLog(), c.pushed);
  // The turn is counted once, when the eye-catch first came up.
  EXPECT_EQ(GetCurrentProgress().GetTurn(), 5);
  EXPECT_EQ(Return(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    States, GameFlowResumeTest,
    testing::Values(ResumeCase{"Select", 100, 0, {"100 select resumed"}, {"100 select resumed"}},
                    // The report is not shown again (the turn may be applied already): its level-ups follow.
                    ResumeCase{"ReportWithALevelUp",
                               101,
                               1,
                               {"205 " + Event("@Event_LevelUp(char=\"" + Sjis("ミオネ") + "\", level=2)")},
                               {"206 " + Event("@Event_PromoteEnd()")}},
                    ResumeCase{
                        "ReportWithout", 101, 0, {"206 " + Event("@Event_PromoteEnd()")}, {"102 eye-catch turn 6"}},
                    ResumeCase{"TurnEyeCatch", 102, 0, {"102 eye-catch turn 5"}, {"201 " + Event("@Event_Story()")}},
                    ResumeCase{"EyeCatch", 103, 0, {"103 eye-catch turn 5"}, {"202 " + Event("@Event_PromoteBegin()")}},
                    ResumeCase{"Story", 201, 0, {"201 " + Event("resume")}, {"103 eye-catch turn 5"}},
                    ResumeCase{"LevelUp",
                               205,
                               1,
                               {"205 " + Event("resume")},
                               {"205 " + Event("@Event_LevelUp(char=\"" + Sjis("ミオネ") + "\", level=2)")}}),
    [](const testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

TEST_F(GameFlowTest, AStateThatStartsNothingIsAnInternalErrorNotAnEndlessLoop) {
  struct Case {
    std::int32_t state;
    const char* box;
  };
  // State 0 and every unknown state lead to 0; a level-up state with nothing queued has no event to show.
  for (const Case& c : {Case{0, "Internal Error 38189-160"}, Case{7, "Internal Error 38189-160"},
                        Case{CGameFlowScreen::kLevelUp, "Internal Error 38189-118"}}) {
    SCOPED_TRACE(c.state);
    boxes_.Clear();
    ResetErrorReportsForTest();
    manager_ = std::make_unique<CSceneManager>();
    TracedFlow& flow = StartFlow(false, LoadedPlay(CGameFlowScreen::kSelect, 1, 0));
    EXPECT_THROW(flow.RunStates(c.state), CException_Abort);
    EXPECT_EQ(Cascade(), (Lines{c.box}));
  }
}

struct EndCase {
  const char* event;
  bool alone;
  // What the screen below is returned to with; none when the title takes the flow's place.
  std::optional<std::string> below;
};

class GameFlowEndTest : public GameFlowTest, public testing::WithParamInterface<EndCase> {};

TEST_P(GameFlowEndTest, EndsThePlay) {
  const EndCase& c = GetParam();
  StartFlow(c.alone);
  Return();
  EXPECT_EQ(GetCurrentProgress().GetTurn(), 1);
  manager_->PopScene(c.event);
  // A play is no longer under way: the next new game starts with the prologue.
  EXPECT_EQ(GetCurrentProgress().GetFlowState(), CGameProgress::kNoFlow);
  EXPECT_EQ(GetCurrentProgress().GetTurn(), 0);
  if (c.below) {
    EXPECT_EQ(base_->returns, (Lines{*c.below}));
  } else {
    EXPECT_NE(dynamic_cast<CTitleScreen*>(manager_->GetCurrent()), nullptr);
  }
  EXPECT_EQ(Cascade(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Events, GameFlowEndTest,
                         testing::Values(EndCase{"GameEnd", false, ""}, EndCase{"GoTitle", false, "GoTitle"},
                                         EndCase{"GameEnd", true, std::nullopt},
                                         EndCase{"GoTitle", true, std::nullopt}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.event) + (info.param.alone ? "Alone" : "OverAnother");
                         });

TEST_F(GameFlowTest, ALoadBelowOtherScreensTravelsDown) {
  StartFlow();
  manager_->PopScene("Load");
  EXPECT_EQ(base_->returns, (Lines{"Load"}));
}

TEST_F(GameFlowTest, TheGameMakesAFlowScreenOnlyWhenItNamesAStoryFile) {
  InstallGameFlowScreen();
  StartFlow();
  EXPECT_NE(dynamic_cast<CGameFlowScreen*>(MakeGameFlowScreen().get()), nullptr);
  GetGameDatabase().Reset();
  EXPECT_EQ(MakeGameFlowScreen(), nullptr);
  SetGameFlowMaker(nullptr);
}

}  // namespace
}  // namespace storytest
