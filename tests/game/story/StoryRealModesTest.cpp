// The story screen with the real screens and the real adventure modes around it: the in-game screen builds its
// layers through the adventure layer (the message mode's view with the helper script, the engine page of mode 1),
// on the adventure tests' data tree.
#include <memory>
#include <string>
#include <vector>

#include "base/pack/PackTable.h"
#include "game/adventure/runtime/AdventureModes.h"
#include "game/adventure/runtime/CAdventureView.h"
#include "game/data/save/CPlayData.h"
#include "game/screens/CGameScreen.h"
#include "game/story/CStoryProgramCache.h"
#include "game/story/CStoryScreen.h"
#include "game/story/StoryScreenMakers.h"
#include "tests/game/adventure/runtime/AdventureDataTree.h"
#include "tests/game/screens/GameScreenTestSupport.h"

namespace {

using screentest::BaseScreen;
using Lines = std::vector<std::string>;

class StoryRealModesTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GetStoryProgramCache().Clear();
    CGameScreen::ResetAutoForTest();
    SetStoryScreenMakers(nullptr);
    InstallAdventureModes();
  }
  void TearDown() override {
    manager_.reset();
    SetAdventureModeMaker(nullptr);
    CGameScreen::ResetAutoForTest();
    GetStoryProgramCache().Clear();
    ScreenTest::TearDown();
  }

  // The story file beside two adventure scripts ("a.txt", "b.txt") and two engine pages ("p.txt", "q.txt"); each
  // waits for one click.
  void Play(const std::string& story) {
    DataTree tree = advtest::AdventureDataTree("*One\n");
    tree["Story/Main.txt"] = story;
    tree["Story/a.txt"] = "*One\n";
    tree["Story/b.txt"] = "*Two\n";
    tree["Story/p.txt"] = "motion Main() { WaitKey(); }\n";
    tree["Story/q.txt"] = "motion Main() { WaitKey(); }\n";
    manager_ = std::make_unique<CSceneManager>();
    GetStoryProgramCache().Clear();
    GetPackTable().Clear();
    GetPlayData().Reset(nullptr, nullptr);
    WriteTree(tree);
    auto flow = std::make_unique<BaseScreen>();
    flow_ = flow.get();
    manager_->StartScene(std::move(flow));
    flow_->PushScene(std::make_unique<CStoryScreen>(CPath("Story\\Main.txt"), CScriptCommand("M")));
    Frames(2, 17);
  }
  CGameScreen* Game() { return dynamic_cast<CGameScreen*>(manager_->GetCurrent()); }
  // The player's click on the waiting page, and the frames that follow it.
  void Click() {
    Game()->FireEvent("OK");
    Frames(4, 17);
  }

  BaseScreen* flow_ = nullptr;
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
    CGameScreen* game = Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GetPlayData().GetPosition().scriptName, "M0001");
    Click();
    ASSERT_EQ(Game(), game);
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
