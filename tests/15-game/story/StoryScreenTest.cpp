#include <memory>
#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundGroup.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CScriptScreen.h"
#include "15-game/story/CStoryProgramCache.h"
#include "15-game/story/CStoryScreen.h"
#include "15-game/story/CStoryStep.h"
#include "15-game/story/StoryScreenMakers.h"
#include "tests/15-game/screens/ScreenTestSupport.h"
#include "tests/15-game/story/StoryTestSupport.h"

namespace {

using screentest::ScreenDataTree;

// A screen that runs no script; the story steps' stand-in screens and the screen under the story.
class StandInScreen : public CScreen {
 public:
  StandInScreen(std::vector<std::string>& log, std::string name, int kind = kKindScreen)
      : CScreen(CPath(), CScriptCommand("Main")), log_(log), name_(std::move(name)), kind_(kind) {}
  // Ends the screen while its CScreen part is still whole; naming the class keeps the call from
  // being virtual.
  ~StandInScreen() override { CScreen::End(); }
  std::unique_ptr<CScene> Clone() const override { return std::make_unique<StandInScreen>(log_, name_, kind_); }
  int GetSceneKind() const override { return kind_; }
  // The quotes keep an empty argument visible: a plain return is logged as flow got "".
  void AfterReturn(CScene&, const std::string& argument) override {
    log_.push_back(name_ + " got \"" + argument + "\"");
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  int kind_;
};

std::string Flag(bool value) { return value ? "1" : "0"; }

// Writes the name and then the arguments in the order the command holds them, such as "Go n=1".
std::string CommandText(const CScriptCommand& command) {
  std::string text = command.GetName();
  for (int i = 0; i < command.GetArgCount(); ++i) {
    text += " " + command.GetArgAt(i)->GetName() + "=" + command.GetArgAt(i)->GetValue().ToDebugString();
  }
  return text;
}

// The steps' screens as recording stand-ins: the adventure screen is of the in-game screen's kind (17) and returns
// with "AdvEnd" when the test says so.
class RecordingMakers final : public IStoryScreenMakers {
 public:
  // Installs itself for as long as it lives, so the story screens ask this object for their
  // screens; the destructor takes it out again, or the global setting would point to a dead
  // object.
  explicit RecordingMakers(std::vector<std::string>& log) : log_(log) { SetStoryScreenMakers(this); }
  ~RecordingMakers() { SetStoryScreenMakers(nullptr); }

  // Paths are logged below this folder (the game folder of the test).
  std::string base;

  std::unique_ptr<CScene> MakeScriptScreen(const CPath& script, const CScriptCommand& command, bool skip,
                                           bool accel) override {
    // A step HXM(script="h.txt", skip=true, accel=true) gives "script Story\h.txt Main skip=1
    // accel=1".
    log_.push_back("script " + Shown(script) + " " + CommandText(command) + " skip=" + Flag(skip) +
                   " accel=" + Flag(accel));
    return std::make_unique<StandInScreen>(log_, "script");
  }
  std::unique_ptr<CScene> MakeAdventureScreen(const CStoryAdventureLaunch& launch) override {
    // The resume part appears only when the launch carries a saved position, so a line without it
    // also proves that none was passed.
    log_.push_back("adventure " + Describe(launch) + " first=" + Flag(launch.firstRun) +
                   (launch.resume != nullptr ? " resume=" + launch.resume->scriptName : ""));
    return std::make_unique<StandInScreen>(log_, "adventure", CGameScreen::kKindGameScreen);
  }
  // Creates no screen: the step goes on in the one handed over, and logging that screen's kind
  // shows which one it was.
  void ContinueAdventure(CScene& screen, const CStoryAdventureLaunch& launch) override {
    log_.push_back("continue " + Describe(launch) + " kind=" + std::to_string(screen.GetSceneKind()));
  }
  std::unique_ptr<CScene> MakeMovieScene(const CStoryMovieSettings& settings) override {
    log_.push_back("movie " + Shown(settings.movie));
    return std::make_unique<StandInScreen>(log_, "movie");
  }

 private:
  // Cuts off the game folder, so that the log reads "Story\a.txt" in whatever temporary folder the
  // test runs; a path outside the folder is logged whole.
  std::string Shown(const CPath& path) const {
    const std::string& text = path.GetText();
    return text.starts_with(base) ? text.substr(base.size()) : text;
  }
  std::string Describe(const CStoryAdventureLaunch& launch) const {
    return std::to_string(launch.mode) + " " + Shown(launch.script) + " " + CommandText(launch.command) +
           " fade=" + Flag(launch.fade);
  }
  std::vector<std::string>& log_;
};

// The same text is the key for the cached program and for the file variables in the play data, so
// the look-ups below depend on its exact spelling.
constexpr const char* kStoryScreenStoryFile = "Story\\Main.txt";

// A story screen pushed over a stand-in of the game-flow screen, with the story file written beside the screens'
// game data.
class StoryScreenTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Programs are cached by path and each test writes its story to the same path, so a program
    // left in the cache would run in place of the new one.
    GetStoryProgramCache().Clear();
    makers_.base = temp_.Engine();
  }
  void TearDown() override {
    GetStoryProgramCache().Clear();
    ScreenTest::TearDown();
  }

  void WriteStory(const std::string& story) {
    DataTree tree = ScreenDataTree("motion Main() { }\n");
    tree["VPSystem/Episode.txt"] = "#base_path \"../Story\"\n\"Prologue\", \"\", \"Prologue.png\"\n";
    tree["Story/Prologue.png"] = "p";
    tree["Story/Main.txt"] = story;
    tree["Story/h.txt"] = "motion Main() { }\n";
    WriteTree(tree);
  }
  // The flow stand-in as the first scene.
  void StartFlow(const std::string& story) {
    WriteStory(story);
    auto flow = std::make_unique<StandInScreen>(log_, "flow");
    // The pointer is taken before the move; from then on the manager owns the screen.
    flow_ = flow.get();
    manager_->StartScene(std::move(flow));
  }
  // The story screen for the method pushed over the flow stand-in.
  CStoryScreen* PushStory(CScriptCommand command = CScriptCommand("M")) {
    auto screen = std::make_unique<CStoryScreen>(CPath(kStoryScreenStoryFile), std::move(command));
    // The story has already run when PushScene returns. If it ended at once, its screen has been
    // popped, so the pointer may be used only while a step's screen keeps the story suspended.
    CStoryScreen* pushed = screen.get();
    flow_->PushScene(std::move(screen));
    return pushed;
  }
  CStoryScreen* Start(const std::string& story, CScriptCommand command = CScriptCommand("M")) {
    StartFlow(story);
    return PushStory(std::move(command));
  }
  // A fresh start for the next case of a table: no scenes, programs, packs, play or boxes.
  void Restart() {
    // The old scenes go first, and the log is cleared last, so nothing they write on their way out
    // reaches the next case. flow_ keeps its old value until StartFlow sets it again.
    manager_ = std::make_unique<CSceneManager>();
    GetStoryProgramCache().Clear();
    GetPackTable().Clear();
    GetPlayData().Reset(nullptr, nullptr);
    boxes_.Clear();
    ResetErrorReportsForTest();
    log_.clear();
  }
  // The current screen returns with the event, as the adventure screen ends with "AdvEnd".
  int Return(const std::string& event) { return manager_->PopScene(event); }

  CScriptTypedValue* FileVariable(const std::string& name) {
    return GetPlayData().GetStoryPosition().fileVariables[kStoryScreenStoryFile].FindMember(name);
  }
  // The story must declare the variable, because the pointer found is used without a check.
  std::int32_t IntVariable(const std::string& name) { return FileVariable(name)->GetValue().GetInt(); }

  std::vector<std::string> log_;
  RecordingMakers makers_{log_};
  StandInScreen* flow_ = nullptr;
};

TEST_F(StoryScreenTest, RunsUntilAStepLeavesAndGoesOnWhenItReturns) {
  // The method lies in the program as OPEN FRAME 0, EVAL 1, STEP 2, EVAL 3, CLOSE FRAME 4. While
  // the script screen is open only the first EVAL has run, so $n is 1 and the index is 3; the
  // return runs the second one, which makes 1 + 10 = 11.
  CStoryScreen* story = Start(
      "int $n = 0;\n"
      "method M() { operate $n = $n + 1; HXM(script=\"h.txt\", skip=true, accel=true); operate $n = $n + 10; }\n");
  EXPECT_EQ(log_, (std::vector<std::string>{"script Story\\h.txt Main skip=1 accel=1"}));
  EXPECT_EQ(IntVariable("n"), 1);
  EXPECT_FALSE(story->IsFreshStart());
  EXPECT_EQ(GetPlayData().GetStoryPosition().index, 3);  // past the step
  EXPECT_EQ(Return(""), CSceneManager::kPopDone);
  EXPECT_EQ(IntVariable("n"), 11);
  EXPECT_EQ(log_.back(), "flow got \"\"");
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(StoryScreenTest, AMethodWithoutInstructionsReturnsAtOnce) {
  Start("method M() { }\n");
  EXPECT_EQ(log_, (std::vector<std::string>{"flow got \"\""}));
}

// A fresh start forgets the story before it: the play's position (but for its route and episode), the story's
// variables and its history, which starts again with one step.
TEST_F(StoryScreenTest, AFreshStartForgetsThePreviousStory) {
  StartFlow("method M() { }\n");
  // Fills the play with leftovers. The declared level and the reserved one are separate traces in
  // the variables, and both are checked below.
  CPlayData& play = GetPlayData();
  play.GetPosition().route = "Route";
  play.GetPosition().episode = "Prologue";
  play.GetPosition().label = "Old";
  play.GetPosition().messageNumber = 4;
  CStoryPosition& story = play.GetStoryPosition();
  story.name = "Old";
  story.index = 9;
  story.variables.PushLevel();
  story.variables.Declare("left", CScriptTypedValue(CScriptType(kKindInt), MakeIntValue(1)));
  story.variables.ReserveLevel();
  for (int i = 0; i < 3; ++i) {
    play.PushHistoryStep(play.GetPosition(), story, 0);
  }

  PushStory();
  EXPECT_EQ(log_, (std::vector<std::string>{"flow got \"\""}));
  EXPECT_EQ(play.GetPosition().route, "Route");
  EXPECT_EQ(play.GetPosition().episode, "Prologue");
  EXPECT_EQ(play.GetPosition().label, "");
  EXPECT_EQ(play.GetPosition().messageNumber, -1);
  EXPECT_EQ(story.name, "M");
  // The method is just OPEN FRAME and CLOSE FRAME, so the index ends at 2.
  EXPECT_EQ(story.index, 2);
  EXPECT_TRUE(story.variables.GetLevels().empty());
  EXPECT_FALSE(story.variables.IsPending());
  ASSERT_EQ(play.GetHistory().steps.size(), 1u);
  // The one history step holds neither "Old" nor "M": it shows the story after it was cleared and
  // before the new method's name was entered.
  EXPECT_EQ(play.GetHistory().steps[0]->story.name, "");
  EXPECT_EQ(play.GetHistory().steps[0]->position.label, "");
}

TEST_F(StoryScreenTest, ASwitchWithoutMatchOrDefaultGoesOnAfterIt) {
  Start(
      "int $n = 0;\nint $r = 0;\n"
      "method M() { switch ($n) { case 5: operate $r = 1; case \"0\": operate $r = 3; } operate $r = $r + 2; }\n");
  // The int 0 does not match the text "0", so $r goes from 0 straight to 2. A match there would
  // give 3 + 2 = 5.
  EXPECT_EQ(IntVariable("r"), 2);
}

TEST_F(StoryScreenTest, LocalsLoopsAndParameters) {
  Start(
      "int $n = 0;\n"
      "method M(int $a = 3, variant $v) {\n"
      "  for (int $i = 0; $i < 10; $i = $i + 1) { if ($i == 2) continue; if ($i == 5) break; operate $n = $n + $i; }\n"
      "  int $k = $a;\n  do { operate $k = $k - 1; } while ($k > 0)\n"
      "  operate $n = $n * 100 + $a + $k;\n}\n",
      [] {
        CScriptCommand call("M");
        // The argument 7 takes the place of the default 3.
        call.AddInt("a", 7);
        call.AddString("v", "any");
        return call;
      }());
  // The loop adds 0, 1, 3 and 4: continue skips 2 and break stops at 5. $k counts from 7 down to 0
  // and adds nothing, so the result is 8 * 100 + 7 = 807.
  EXPECT_EQ(IntVariable("n"), (0 + 1 + 3 + 4) * 100 + 7);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(StoryScreenTest, BadCallArgumentsFailBeforeTheFirstInstruction) {
  struct Case {
    const char* what;
    CScriptCommand call;
  };
  CScriptCommand unknown("M");
  unknown.AddInt("b", 1);
  CScriptCommand wrongType("M");
  // The text "7" is not converted to an int, although it reads like one.
  wrongType.AddString("a", "7");
  for (const Case& entry : {Case{"no such parameter", unknown}, Case{"another type", wrongType}}) {
    SCOPED_TRACE(entry.what);
    Restart();
    EXPECT_THROW(Start("int $n = 0;\nmethod M(int $a) { operate $n = 1; }\n", entry.call), CException_Abort);
    EXPECT_EQ(storytest::Titles(boxes_), (std::vector<std::string>{"Internal Error 38159"}));
    // The variable can be read after the failure, so the file variables are set up before the
    // arguments are checked; its 0 shows that the body did not run.
    EXPECT_EQ(IntVariable("n"), 0);
  }
}

TEST_F(StoryScreenTest, AdventureStepsContinueInsideTheReturningScreen) {
  Start(
      "int $n = 0;\n"
      "method M() {\n  AdvMsg(script=\"a.txt\", fade=true);\n  episode \"Prologue\";\n"
      "  AdvHXM(script=\"p.txt\", call=@Go(n=1));\n  HXM(script=\"h.txt\");\n}\n");
  // The leading number is the launch's mode: 2 for AdvMsg here, 1 for the AdvHXM further down.
  EXPECT_EQ(log_.back(), "adventure 2 Story\\a.txt Main fade=1 first=1");
  EXPECT_EQ(GetPlayData().GetPosition().scriptName, "M0001");
  // Both counts are taken while the first step's screen is open, so the growth checked later
  // belongs to the episode and the second step alone.
  const std::size_t history = GetPlayData().GetHistory().steps.size();
  const std::size_t backLog = GetPlayData().GetBackLog().GetEntries().size();

  // The next adventure step runs inside the returning screen, which stays.
  EXPECT_EQ(Return("AdvEnd"), CSceneManager::kPopRefused);
  EXPECT_EQ(log_.back(), "continue 1 Story\\p.txt Go n=1 fade=0 kind=17");
  EXPECT_EQ(manager_->GetCurrent()->GetSceneKind(), CGameScreen::kKindGameScreen);
  EXPECT_EQ(GetPlayData().GetPosition().scriptName, "M0002");
  EXPECT_EQ(GetPlayData().GetPosition().episode, "Prologue");
  // The episode's title joins the back log.
  EXPECT_EQ(GetPlayData().GetBackLog().GetEntries().size(), backLog + 1);
  EXPECT_GT(GetPlayData().GetHistory().steps.size(), history);

  // An engine page stops the look-ahead: the adventure screen goes and the story screen opens the page itself.
  EXPECT_EQ(Return("AdvEnd"), CSceneManager::kPopDone);
  EXPECT_EQ(log_.back(), "script Story\\h.txt Main skip=0 accel=0");
}

TEST_F(StoryScreenTest, FinishAheadWaitsForTheReturn) {
  Start("int $n = 0;\nmethod M() { AdvMsg(script=\"a.txt\"); finish; operate $n = 5; }\n");
  // The look-ahead meets finish and has nothing to continue with, so the adventure screen is let
  // go first and the story screen then returns to the flow.
  EXPECT_EQ(Return("AdvEnd"), CSceneManager::kPopDone);
  EXPECT_EQ(log_.back(), "flow got \"\"");
  EXPECT_EQ(manager_->GetCurrent()->GetSceneKind(), CScreen::kKindScreen);
  // finish ends the method, so the assignment after it is not reached from the look-ahead or from
  // the run.
  EXPECT_EQ(IntVariable("n"), 0);
}

TEST_F(StoryScreenTest, EventsFromAboveArePassedDown) {
  const struct {
    const char* story;
    const char* event;
    const char* flowGets;
  } cases[] = {
      {"method M() { AdvMsg(script=\"a.txt\"); }\n", "GoTitle", "flow got \"GoTitle\""},
      {"method M() { game_end; }\n", nullptr, "flow got \"GameEnd\""},
  };
  for (const auto& entry : cases) {
    Restart();
    Start(entry.story);
    // A null event means that the story ends by itself: game_end has already returned "GameEnd" to
    // the flow during Start.
    if (entry.event != nullptr) {
      Return(entry.event);
    }
    EXPECT_EQ(log_.back(), entry.flowGets);
  }
}

TEST_F(StoryScreenTest, OneCompileServesEveryScreen) {
  Start("int $n = 0;\nmethod M() { operate $n = $n + 1; HXM(script=\"h.txt\"); }\n");
  // The pointer is kept so that the later look-up can prove it is the same program object and not
  // an equal one compiled again.
  const CStoryProgram* first = GetStoryProgramCache().Find(kStoryScreenStoryFile);
  ASSERT_NE(first, nullptr);
  Return("");
  // A second story screen of the same file: the same program, and the play's file variables kept.
  flow_->PushScene(std::make_unique<CStoryScreen>(CPath(kStoryScreenStoryFile), CScriptCommand("M")));
  EXPECT_EQ(GetStoryProgramCache().Count(), 1u);
  EXPECT_EQ(GetStoryProgramCache().Find(kStoryScreenStoryFile), first);
  // Each screen adds 1. A second screen that set the file variables up anew would leave 1 here.
  EXPECT_EQ(IntVariable("n"), 2);
}

TEST_F(StoryScreenTest, ALoadResumesAtTheSavedNamedStep) {
  StartFlow(
      "int $n = 0;\n"
      "method M() { [First] AdvMsg(script=\"1.txt\"); [Second] AdvMsg(script=\"2.txt\"); operate $n = 1;\n"
      "  [Third] AdvMsg(script=\"3.txt\"); }\n");
  // A step name in the play's position together with a method name in its story position makes the
  // pushed screen resume instead of starting afresh; both must be set before the push.
  GetPlayData().GetPosition().scriptName = "Third";
  GetPlayData().GetStoryPosition().name = "M";
  CStoryScreen* story = PushStory();
  // The single entry proves that the first two steps were passed over without opening a screen.
  EXPECT_EQ(log_, (std::vector<std::string>{"adventure 2 Story\\3.txt Main fade=0 first=1 resume=Third"}));
  EXPECT_FALSE(story->IsResuming());
  // The program is OPEN FRAME 0, First 1, Second 2, EVAL 3, Third 4, so the index after the
  // resumed step is 5.
  EXPECT_EQ(GetPlayData().GetStoryPosition().index, 5);
}

// A loaded play stops and clears the sounds left playing before it; a fresh start leaves them alone.
TEST_F(StoryScreenTest, ALoadClearsTheSoundGroups) {
  for (const bool resume : {false, true}) {
    SCOPED_TRACE(resume ? "resume" : "fresh start");
    Restart();
    // The manager made by Restart has no sound manager, so it is replaced by one that has; this
    // must come before StartFlow, which puts the first scene into the manager.
    manager_ = std::make_unique<CSceneManager>(std::make_unique<CSoundManager>());
    StartFlow("method M() { [First] AdvMsg(script=\"1.txt\"); }\n");
    CSoundGroup* bgm = manager_->GetSoundManager()->GetBGMGroup();
    ASSERT_NE(bgm, nullptr);
    bgm->CreateChildGroup("Left", false, 0, 1.0);
    if (resume) {
      GetPlayData().GetPosition().scriptName = "First";
      GetPlayData().GetStoryPosition().name = "M";
    }
    PushStory();
    // The group is expected to be gone exactly when the play was resumed, so one comparison serves
    // both rounds.
    EXPECT_EQ(bgm->FindChildGroup("Left") == nullptr, resume);
  }
}

TEST_F(StoryScreenTest, ASavedMethodOrStepTheProgramLacksIsAnInternalError) {
  // "Gone" fails on the method itself; "M" exists, so there the step name "Missing" is what cannot
  // be found. Both end in the same box.
  for (const char* method : {"Gone", "M"}) {
    Restart();
    StartFlow("method M() { [First] AdvMsg(script=\"1.txt\"); }\n");
    GetPlayData().GetPosition().scriptName = "Missing";
    GetPlayData().GetStoryPosition().name = method;
    EXPECT_THROW(PushStory(), CException_Abort) << method;
    EXPECT_EQ(storytest::Titles(boxes_), (std::vector<std::string>{"Internal Error 38197"})) << method;
  }
}

TEST_F(StoryScreenTest, DeferredStepFaultsShowWhenReached) {
  // The variable $n in the arguments defers the step, so the file compiles and the fault comes up
  // when the story reaches the instruction. The wrong argument then shows the same three boxes as
  // in a compile, but the unknown word shows the "Script Error" alone.
  const struct {
    const char* what;
    const char* story;
    std::vector<std::string> cascade;
  } cases[] = {
      {"an argument the step lacks",
       "int $n = 0;\nmethod M() { HXM(script=\"h.txt\", foo=$n); }\n",
       {"Sintax Error 38161", "Sintax Error 38161", "Script Error 38161"}},
      {"a step word that builds nothing", "int $n = 0;\nmethod M() { Dance(x=$n); }\n", {"Script Error 38161"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    Restart();
    EXPECT_THROW(Start(entry.story), CException_Abort);
    EXPECT_EQ(storytest::Titles(boxes_), entry.cascade);
  }
}

// Both loops, the run and the look-ahead inside a returning adventure screen.
TEST_F(StoryScreenTest, AnEndlessLoopStopsAtTheInstructionLimit) {
  const struct {
    const char* what;
    const char* story;
    bool afterReturn;
  } cases[] = {
      {"run", "int $n = 0;\nmethod M() { while (true) operate $n = $n + 1; }\n", false},
      {"look-ahead", "int $n = 0;\nmethod M() { AdvMsg(script=\"a.txt\"); for (;;) operate $n = $n + 1; }\n", true},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    Restart();
    if (entry.afterReturn) {
      // The first run stops at the AdvMsg step without a fault; the loop behind it is entered only
      // by the look-ahead during the return.
      Start(entry.story);
      EXPECT_THROW(Return("AdvEnd"), CException_Abort);
    } else {
      EXPECT_THROW(Start(entry.story), CException_Abort);
    }
    EXPECT_EQ(storytest::Titles(boxes_), (std::vector<std::string>{"Internal Error 38197"}));
    // The limit counts instructions and not passes: each pass also spends some on its jumps, so $n
    // stays below the limit.
    EXPECT_LT(IntVariable("n"), CStoryScreen::kInstructionLimit);
  }
}

// Faults only a running story can show: a loop condition that gives no bool.
TEST_F(StoryScreenTest, AForConditionThatIsNoBoolIsAnInternalError) {
  // An if with the same int condition is already refused by the compiler, whereas this for loop
  // compiles and fails when its condition is evaluated.
  EXPECT_THROW(Start("int $n = 0;\nmethod M() { for (; $n; ) finish; }\n"), CException_Abort);
  EXPECT_EQ(storytest::Titles(boxes_), (std::vector<std::string>{"Internal Error 38155"}));
}

// The standard makers give each screen the step's settings; the script screen's first run is never the program's.
TEST_F(StoryScreenTest, TheStandardMakersSetUpTheRealScreens) {
  WriteStory("method M() { }\n");
  // Null brings back the standard makers, which the next line then fetches in place of the
  // recorder.
  SetStoryScreenMakers(nullptr);
  IStoryScreenMakers& makers = GetStoryScreenMakers();

  // skip and accel are both true here, so the checks below show that each one reaches the screen.
  std::unique_ptr<CScene> scene = makers.MakeScriptScreen(CPath("Story\\h.txt"), CScriptCommand("Go"), true, true);
  auto* script = dynamic_cast<CScriptScreen*>(scene.get());
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->IsSkippable());
  EXPECT_TRUE(script->IsFastForward());
  EXPECT_FALSE(script->IsFirstRunning());
  EXPECT_EQ(script->GetStartCommand().GetName(), "Go");

  CSavePosition saved;
  saved.scriptName = "M0001";
  saved.AddIndexEntry(2, 5);
  CStoryAdventureLaunch launch;
  launch.mode = 2;
  launch.script = CPath("Story\\a.txt");
  launch.command = CScriptCommand("Main");
  launch.firstRun = true;
  launch.saveLock = true;
  // The launch only points to the position, so saved must live until the screen has been made.
  launch.resume = &saved;
  // Assigning to scene destroys the script screen, so script must not be used from here on.
  scene = makers.MakeAdventureScreen(launch);
  auto* game = dynamic_cast<CGameScreen*>(scene.get());
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsFirstRunning());
  EXPECT_TRUE(game->IsSaveLock);
  EXPECT_FALSE(game->IsMemory);
  // The screen takes over the saved position's content, both the step name and the one index
  // entry.
  EXPECT_EQ(game->GetSavePosition().scriptName, "M0001");
  EXPECT_EQ(game->GetSavePosition().entries.size(), 1u);
  // Puts the fixture's recorder back, so that the test ends with the makers it started with.
  SetStoryScreenMakers(&makers_);
}

}  // namespace
