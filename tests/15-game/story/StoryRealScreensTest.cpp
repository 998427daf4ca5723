// The story screen with the real screens around it: the in-game screen (on the screens' stand-in adventure mode,
// and on the real modes of the adventure layer) and the script screen that its steps push, the title screen and the
// game flow it hands over to.
#include <memory>
#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/pack/PackTable.h"
#include "15-game/adventure/runtime/AdventureModes.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CScriptScreen.h"
#include "15-game/screens/CTitleScreen.h"
#include "15-game/story/CStoryProgramCache.h"
#include "15-game/story/CStoryScreen.h"
#include "15-game/story/StoryScreenMakers.h"
#include "tests/15-game/adventure/runtime/AdventureDataTree.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"
#include "tests/15-game/screens/HeldCtrlKey.h"
#include "tests/15-game/story/StoryTestSupport.h"

namespace {

using screentest::BaseScreen;
using Lines = std::vector<std::string>;

constexpr const char* kStoryFile = "Story\\Main.txt";

class StoryRealScreensTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GetStoryProgramCache().Clear();
    CGameScreen::ResetAutoForTest();
    SetStoryScreenMakers(nullptr);
    SetAdventureModeMaker([](std::int32_t, CGameScreen& screen) {
      return std::make_unique<CStandInAdventureMode>(screen, CPath(screentest::kSystemScriptPath));
    });
    SetGameFlowMaker([this]() -> std::unique_ptr<CScene> {
      made_.push_back("game flow");
      return std::make_unique<BaseScreen>();
    });
  }
  void TearDown() override {
    manager_.reset();
    SetAdventureModeMaker(nullptr);
    SetGameFlowMaker(nullptr);
    CGameScreen::ResetAutoForTest();
    GetStoryProgramCache().Clear();
    ScreenTest::TearDown();
  }

  // The story file beside the pages its steps open: "wait.txt" waits for a click, "busy.txt" runs a second,
  // "quick.txt" ends at once; the title's opening runs a second. A tree given holds the rest of the data.
  void WriteStory(const std::string& story, DataTree tree = screentest::ScreenDataTree("motion Main() { }\n")) {
    tree["Script/System.txt"] = screentest::kSystemScript;
    tree["Story/Main.txt"] = story;
    tree["Story/wait.txt"] = "motion Main() { WaitKey(); }\n";
    tree["Story/busy.txt"] = "motion Main() { wait 1000; }\n";
    tree["Story/quick.txt"] = "motion Main() { }\n";
    tree["ZAZazadoz/Script/Title.txt"] = "motion Main() { }\nmotion Logo() { wait 1000; }\n";
    WriteTree(tree);
  }

  // A fresh scene manager, with a stand-in of the game-flow screen as the first scene when asked for.
  void NewManager(bool withFlow) {
    manager_ = std::make_unique<CSceneManager>();
    GetStoryProgramCache().Clear();
    GetPackTable().Clear();
    GetPlayData().Reset(nullptr, nullptr);
    CGameScreen::ResetAutoForTest();
    made_.clear();
    flow_ = nullptr;
    if (withFlow) {
      auto flow = std::make_unique<BaseScreen>();
      flow_ = flow.get();
      manager_->StartScene(std::move(flow));
    }
  }
  // The story screen of the method, pushed over the flow stand-in or as the only scene.
  void StartStory(const std::string& method = "M") {
    auto story = std::make_unique<CStoryScreen>(CPath(kStoryFile), CScriptCommand(method));
    if (flow_ != nullptr) {
      flow_->PushScene(std::move(story));
    } else {
      manager_->StartScene(std::move(story));
    }
  }
  CGameScreen* CurrentGameScreen() { return dynamic_cast<CGameScreen*>(manager_->GetCurrent()); }

  Lines made_;
  BaseScreen* flow_ = nullptr;
};

// Going to the title from the in-game screen, or loading: under the game flow the story screen passes the event
// down; as the only scene it hands over itself, to the title screen with its opening or to a new game flow.
TEST_F(StoryRealScreensTest, GoingToTheTitleOrLoadingHandsOverBelowOrInPlace) {
  const struct {
    bool withFlow;
    const char* event;
    Lines flowGets;
    Lines made;
  } cases[] = {
      {true, "GoTitle", {"GoTitle"}, {}},
      {false, "GoTitle", {}, {}},
      {true, "Load", {"Load"}, {}},
      {false, "Load", {}, {"game flow"}},
  };
  WriteStory("method M() { AdvMsg(script=\"wait.txt\"); }\n");
  for (const auto& entry : cases) {
    SCOPED_TRACE(std::string(entry.event) + (entry.withFlow ? " under the flow" : " alone"));
    NewManager(entry.withFlow);
    StartStory();
    CGameScreen* game = CurrentGameScreen();
    ASSERT_NE(game, nullptr);
    if (std::string(entry.event) == "GoTitle") {
      // The player's own way: the system menu's title entry, without a confirmation.
      GetGameConfig().IsCautionGoTitle = false;
      game->FireEvent("GoTitle");
    } else {
      ASSERT_EQ(manager_->PopScene("Load"), CSceneManager::kPopDone);
    }
    EXPECT_EQ(made_, entry.made);
    if (entry.withFlow) {
      EXPECT_EQ(flow_->returns, entry.flowGets);
      EXPECT_EQ(manager_->GetCurrent(), flow_);
      continue;
    }
    EXPECT_EQ(manager_->GetSuspendedCount(), 0u);
    if (std::string(entry.event) == "GoTitle") {
      auto* title = dynamic_cast<CTitleScreen*>(manager_->GetCurrent());
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->GetState(), CTitleScreen::kLogo);
    } else {
      EXPECT_NE(dynamic_cast<BaseScreen*>(manager_->GetCurrent()), nullptr);
    }
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// The auto mode the player turned on goes from one in-game screen to the next within a story event (here across
// a script step), but a new story event starts without it.
TEST_F(StoryRealScreensTest, AutoModeCarriesOverWithinAStoryEventOnly) {
  WriteStory(
      "method M() { AdvMsg(script=\"wait.txt\"); HXM(script=\"quick.txt\"); AdvMsg(script=\"wait.txt\"); }\n"
      "method N() { AdvMsg(script=\"wait.txt\"); }\n");
  NewManager(true);
  StartStory("M");
  CGameScreen* first = CurrentGameScreen();
  ASSERT_NE(first, nullptr);
  first->FireEvent("Auto");
  first->FireEvent("Auto");
  const double speed = CGameScreen::GetAutoSpeed();
  EXPECT_GT(speed, 1.0);

  // The page ends; the script step's screen runs and leaves at once; the next adventure step opens a new
  // in-game screen.
  first->EndAdventure();
  CGameScreen* second = CurrentGameScreen();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetPlayData().GetPosition().scriptName, "M0003");
  EXPECT_EQ(second->GetAutoMode(), 2);
  EXPECT_EQ(CGameScreen::GetAutoSpeed(), speed);

  second->EndAdventure();
  EXPECT_EQ(flow_->returns, Lines{""});
  EXPECT_TRUE(CGameScreen::IsAutoOn());

  StartStory("N");
  CGameScreen* next = CurrentGameScreen();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetAutoMode(), 1);
  EXPECT_FALSE(CGameScreen::IsAutoOn());
  EXPECT_EQ(CGameScreen::GetAutoSpeed(), 1.0);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// Holding Ctrl runs a script step's screen 32 times faster only when the step asks for it ("accel"); the
// in-game screens of adventure steps never fast-forward.
TEST_F(StoryRealScreensTest, CtrlFastForwardsOnlyScriptStepsThatAskForIt) {
  const struct {
    const char* step;
    bool endsWithCtrl;
  } cases[] = {
      {"HXM(script=\"busy.txt\", accel=true);", true},
      {"HXM(script=\"busy.txt\");", false},
      {"AdvMsg(script=\"busy.txt\");", false},
      {"AdvHXM(script=\"busy.txt\");", false},
  };
  screentest::CtrlKey ctrl;
  ctrl.down = true;
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.step);
    WriteStory(std::string("method M() { ") + entry.step + " }\n");
    NewManager(true);
    StartStory();
    // 80 ms of a page that runs a second: over only at 32 times the speed.
    Frames(2, 40);
    EXPECT_EQ(flow_->returns, entry.endsWithCtrl ? Lines{""} : Lines{});
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// The in-game screen fast-forwards with Ctrl when its flag is on; the next adventure step that continues inside
// that screen turns the flag off again.
TEST_F(StoryRealScreensTest, AContinuedInGameScreenStopsFastForwarding) {
  WriteStory("method M() { AdvMsg(script=\"busy.txt\"); AdvHXM(script=\"busy.txt\"); }\n");
  NewManager(true);
  StartStory();
  CGameScreen* game = CurrentGameScreen();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->IsFastForward());
  game->SetFastForward(true);
  screentest::CtrlKey ctrl;
  ctrl.down = true;

  // The first page ends at 32 times the speed; the second step runs inside the same screen, at the normal one.
  Frames(2, 40);
  EXPECT_EQ(CurrentGameScreen(), game);
  EXPECT_FALSE(game->IsFastForward());
  EXPECT_EQ(GetPlayData().GetPosition().scriptName, "M0002");
  Frames(2, 40);
  EXPECT_EQ(CurrentGameScreen(), game);
  EXPECT_EQ(flow_->returns, Lines{});

  ctrl.down = false;
  Frames(25, 40);
  EXPECT_EQ(flow_->returns, Lines{""});
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// The same story screen on the real adventure modes, with the helper scripts of the adventure tests.
class StoryRealModesTest : public StoryRealScreensTest {
 protected:
  void SetUp() override {
    StoryRealScreensTest::SetUp();
    InstallAdventureModes();
  }
  // The story over the adventure tests' tree, with two adventure scripts ("a.txt", "b.txt") and two engine pages
  // ("p.txt", "q.txt") that each wait for one click; the story screen of "M" runs over the flow stand-in.
  void Play(const std::string& story) {
    DataTree tree = advtest::AdventureDataTree("*One\n");
    tree["Story/a.txt"] = "*One\n";
    tree["Story/b.txt"] = "*Two\n";
    tree["Story/p.txt"] = "motion Main() { WaitKey(); }\n";
    tree["Story/q.txt"] = "motion Main() { WaitKey(); }\n";
    WriteStory(story, std::move(tree));
    NewManager(true);
    StartStory();
    Frames(2, 17);
  }
  // The player's click on the waiting page, and the frames that follow it.
  void Click() {
    CurrentGameScreen()->FireEvent("OK");
    Frames(4, 17);
  }
};

// Two adventure steps in a row play in one in-game screen, of one mode or of two: the next script starts anew in
// the Game layer (the message mode's helper builds its nodes again) and waits for its own click.
TEST_F(StoryRealModesTest, AdventureStepsInARowPlayInOneInGameScreen) {
  const struct {
    const char* first;
    const char* second;
    const char* secondScript;
  } cases[] = {
      {"AdvMsg(script=\"a.txt\")", "AdvMsg(script=\"b.txt\")", "Story\\b.txt"},
      {"AdvHXM(script=\"p.txt\")", "AdvHXM(script=\"q.txt\")", "Story\\q.txt"},
      {"AdvMsg(script=\"a.txt\")", "AdvHXM(script=\"q.txt\")", "Story\\q.txt"},
      {"AdvHXM(script=\"p.txt\")", "AdvMsg(script=\"b.txt\")", "Story\\b.txt"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(std::string(entry.first) + " then " + entry.second);
    Play(std::string("method M() { ") + entry.first + "; " + entry.second + "; }\n");
    CGameScreen* game = CurrentGameScreen();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GetPlayData().GetPosition().scriptName, "M0001");
    Click();
    ASSERT_EQ(CurrentGameScreen(), game);
    EXPECT_EQ(GetPlayData().GetPosition().scriptName, "M0002");
    CSubStage* layer = game->GetGameLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetScriptPath().GetRelativePath(), CPath(entry.secondScript).GetRelativePath());
    if (auto* view = dynamic_cast<CAdventureView*>(layer)) {
      EXPECT_NE(view->FindByPath("System/Message/Text"), nullptr);
    }
    EXPECT_TRUE(game->IsWaiting());
    EXPECT_TRUE(flow_->returns.empty());
    // The second click ends the story event.
    Click();
    EXPECT_EQ(flow_->returns, Lines{""});
    EXPECT_TRUE(Cascade().empty());
  }
}

}  // namespace
