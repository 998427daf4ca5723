#include <gtest/gtest.h>

#include <cstdint>

#include "02-base/errors/CException.h"
#include "07-app/config/GameConfig.h"
#include "08-media/CSoundManager.h"
#include "09-scene/node/CNode.h"
#include "09-scene/threads/CHandlerRef.h"
#include "11-textnodes/CDynamicText.h"
#include "15-game/adventure/actions/AdvStatementActions.h"
#include "15-game/adventure/runtime/CAdventurePageHost.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/GameScreenStates.h"
#include "tests/15-game/adventure/runtime/AdventureSceneTestSupport.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

namespace {

constexpr const char* kPagePath = "Script\\Page.txt";

// A page with a text node placed at (100, 200) that waits for a click.
constexpr const char* kPage =
    "motion Main() {\n"
    "  CreateDynamicText(name = \"Text\", x = 100, y = 200, w = 400);\n"
    "  WaitKey();\n"
    "}\n";

class AdventureRunnerTest : public AdventureViewTest {
 protected:
  CAdventurePageHost& StartPage(const std::string& page = kPage, DataTree tree = AdventureDataTree("*One\n")) {
    tree["Script/Page.txt"] = page;
    PushScreen(tree, kPagePath, 1);
    auto* host = dynamic_cast<CAdventurePageHost*>(screen_->GetGameLayer());
    if (host == nullptr) {
      ADD_FAILURE() << "no page host";
      throw std::runtime_error("no page host");
    }
    return *host;
  }
  std::vector<std::int32_t> LogKinds() const {
    std::vector<std::int32_t> kinds;
    for (const auto& entry : GetPlayData().GetBackLog().GetEntries()) {
      kinds.push_back(entry->kind);
    }
    return kinds;
  }
};

}  // namespace

// Mode 1 builds the System layer with its wait icon and the page host as the Game layer.
TEST_F(AdventureRunnerTest, BuildsBothLayersAndTheWaitIcon) {
  CAdventurePageHost& host = StartPage();
  ASSERT_NE(screen_->GetSystemLayer(), nullptr);
  EXPECT_NE(screen_->GetRoot().FindByPath("System/Wait/S"), nullptr);
  EXPECT_NE(host.FindByPath("Text"), nullptr);
  EXPECT_EQ(runner_->GetAutoBaseWait(), 200);
  EXPECT_EQ(runner_->GetAutoCharWait(), 50);
}

// 50 ms a character and 200 more, times "ActionSpeed" and "AutoWait"; without a wait point the length is 0.
TEST_F(AdventureRunnerTest, AutoWait) {
  CAdventurePageHost& host = StartPage();
  GetGameConfig().ActionSpeed = 1.0f;
  GetGameConfig().AutoWait = 1.0f;
  EXPECT_EQ(runner_->GetAutoWait(1.0), 200);
  runner_->SetWaitPoint(host.FindByPath("Text"), CScriptPoint{0, 0}, 10);
  EXPECT_EQ(runner_->GetAutoWait(1.0), 700);
  GetGameConfig().AutoWait = 2.0f;
  EXPECT_EQ(runner_->GetAutoWait(1.0), 1400);
  // A destroyed text node takes the wait point with it.
  runner_->ForgetNode(host.FindByPath("Text"));
  EXPECT_EQ(runner_->GetTextLength(), 0);
}

// A text too long for the wait in int gets the longest wait instead of an overflow.
TEST_F(AdventureRunnerTest, AutoWaitOfAHugeText) {
  CAdventurePageHost& host = StartPage();
  GetGameConfig().ActionSpeed = 10.0f;
  GetGameConfig().AutoWait = 10.0f;
  runner_->SetWaitPoint(host.FindByPath("Text"), CScriptPoint{0, 0}, INT32_MAX);
  EXPECT_EQ(runner_->GetAutoWait(1.0), INT32_MAX);
}

// Before any wait point the icon goes to (744, 500); after one, to the point carried through the text node.
TEST_F(AdventureRunnerTest, WaitIconPlace) {
  CAdventurePageHost& host = StartPage();
  CNodeBase* icon = screen_->GetRoot().FindByPath("System/Wait");
  ASSERT_NE(icon, nullptr);
  runner_->ShowWaitIcon(true);
  EXPECT_EQ(icon->GetPosX(), 744.0);
  EXPECT_EQ(icon->GetPosY(), 500.0);
  runner_->SetWaitPoint(host.FindByPath("Text"), CScriptPoint{10, 20}, 3);
  runner_->ShowWaitIcon(true);
  EXPECT_EQ(icon->GetPosX(), 110.0);
  EXPECT_EQ(icon->GetPosY(), 220.0);
}

// The page's texts type at the in-game speed: 1 while the controls are disabled, 0 at the fastest message speed,
// else the action speed over the message speed.
TEST_F(AdventureRunnerTest, TextSpeedFactor) {
  CAdventurePageHost& host = StartPage();
  GetGameConfig().ActionSpeed = 1.0f;
  GetGameConfig().MessageSpeed = 10.0f;
  EXPECT_EQ(host.GetTextSpeed(), 0.0);
  GetGameConfig().MessageSpeed = 4.0f;
  EXPECT_EQ(host.GetTextSpeed(), 0.25);
  screen_->SetState(kGameControlDisabled);
  EXPECT_EQ(host.GetTextSpeed(), 1.0);
}

// Every text of the page still typing is finished and counted.
TEST_F(AdventureRunnerTest, FinishTypingFinishesThePageTexts) {
  CAdventurePageHost& host = StartPage();
  auto* text = dynamic_cast<CDynamicText*>(host.FindByPath("Text"));
  ASSERT_NE(text, nullptr);
  text->AddText("hello", "");
  text->SetTypingMode(CDynamicText::kTyping);
  EXPECT_EQ(runner_->FinishTyping(), 1);
  EXPECT_EQ(text->GetTypingState(), CDynamicText::kTypedOut);
  EXPECT_EQ(runner_->FinishTyping(), 0);
}

// LogBorder adds nothing while a saved game replays; afterwards a spoken line of the speaker; a kind outside 100
// to 103 stops the program.
TEST_F(AdventureRunnerTest, LogBorder) {
  CAdventurePageHost& host = StartPage();
  GetPlayData().GetBackLog().Clear();
  CLogBorderAction spoken(CLogBorderAction::kSpokenText, "hello", "Kaede");
  runner_->replaying = true;
  spoken.Execute(host);
  EXPECT_TRUE(LogKinds().empty());
  runner_->replaying = false;
  spoken.Execute(host);
  ASSERT_EQ(LogKinds(), std::vector<std::int32_t>{103});
  const CBackLogEntry& entry = *GetPlayData().GetBackLog().GetEntries().back();
  EXPECT_EQ(entry.speakers, std::vector<std::string>{"Kaede"});
  EXPECT_EQ(entry.nameImage, "Default");
  EXPECT_TRUE(entry.voices.empty());

  CLogBorderAction plain(CLogBorderAction::kPlainText, "aside", "");
  plain.Execute(host);
  EXPECT_EQ(LogKinds(), (std::vector<std::int32_t>{103, 102}));

  CLogBorderAction bad(99, "x", "");
  EXPECT_THROW(bad.Execute(host), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38051-61"}));
}

// The page host runs the adventure statements its stage hands it at once.
TEST_F(AdventureRunnerTest, PageHostRunsStatementsAtOnce) {
  CAdventurePageHost& host = StartPage();
  GetPlayData().GetBackLog().Clear();
  CLogBorderAction text(CLogBorderAction::kPlainText, "aside", "");
  host.ExecuteStatement(CScriptValue(), text);
  EXPECT_EQ(LogKinds(), std::vector<std::int32_t>{102});
}

// WaitVoice stops every voice unless voices play on.
TEST_F(AdventureRunnerTest, WaitVoiceStopsVoicesUnlessTheyContinue) {
  EnableSound();
  CAdventurePageHost& host = StartPage();
  CSoundManager* sound = host.GetSoundManager();
  ASSERT_NE(sound, nullptr);
  CSoundGroup* voice = sound->GetVoiceGroup();
  ASSERT_NE(voice, nullptr);
  CWaitVoiceAction wait;
  for (const bool continues : {true, false}) {
    SCOPED_TRACE(continues);
    voice->AddChannel("Line");
    ASSERT_TRUE(voice->HasChannel("Line"));
    GetGameConfig().IsVoiceContinue = continues;
    wait.Execute(host);
    EXPECT_EQ(voice->HasChannel("Line"), continues);
  }
}

// Out of the pause after a short skip, with nothing moving in the page any more: a wait the page measured before
// (the typing its text no longer does) is dropped and the page goes on; a timed wait of the script is kept.
TEST_F(AdventureRunnerTest, SetWaitPointAfterThePauseDropsAWaitForWhatEnded) {
  struct Case {
    const char* wait;
    bool goesOn;
  };
  for (const Case& c : {Case{"WaitDecor(to = \"Text\", action = \"Effect\");", true}, Case{"wait 5000;", false}}) {
    SCOPED_TRACE(c.wait);
    CAdventurePageHost& host =
        StartPage(std::string("motion Main() {\n"
                              "  CreateDynamicText(name = \"Text\", x = 100, y = 200, w = 400);\n"
                              "  WaitKey();\n  ") +
                  c.wait + "\n  CreateNode(name = \"After\");\n  WaitKey();\n}\n");
    auto* text = dynamic_cast<CDynamicText*>(host.FindByPath("Text"));
    ASSERT_NE(text, nullptr);
    text->AddText("a text long enough to type for a while", "");
    text->SetTypingMode(CDynamicText::kTyping);
    host.SkipKeyWait();
    Frame();
    ASSERT_GT(host.GetHandlerRef().GetWaitCounter(), 100);
    // The typing ends without the wait hearing of it.
    text->SetTypingMode(CDynamicText::kTypedOut);
    // Not in the pause: the wait point is stored and the page left alone.
    runner_->SetWaitPoint(text, CScriptPoint{0, 0}, 3);
    EXPECT_GT(host.GetHandlerRef().GetWaitCounter(), 100);

    screen_->PushStateImmediate(kGameShortSkipLocked);
    runner_->SetWaitPoint(text, CScriptPoint{0, 0}, 3);
    EXPECT_NE(screen_->GetState(), kGameShortSkipLocked);
    Frame();
    EXPECT_EQ(host.FindByPath("After") != nullptr, c.goesOn);
  }
}

// The page hands the screen's scene-element statements to the host, which builds them under itself.
TEST_F(AdventureRunnerTest, PageHostBuildsTheScreensElements) {
  CAdventurePageHost& host = StartPage(
      "motion Main() {\n  CreateSprite(name = \"Star\", obj = \"Star\");\n  WaitKey();\n}\n", SceneDataTree("*One\n"));
  EXPECT_TRUE(Cascade().empty());
  EXPECT_NE(host.FindByPath("Star"), nullptr);
  EXPECT_EQ(screen_->GetRoot().FindByPath("Star"), nullptr);
}

// The layers are the screen's: a script cannot delete them, the screen itself still can when it leaves.
TEST_F(AdventureRunnerTest, ScriptsCannotDeleteTheLayers) {
  StartPage();
  for (const char* layer : {"Game", "System"}) {
    SCOPED_TRACE(layer);
    ASSERT_NE(screen_->GetRoot().FindByPath(layer), nullptr);
    EXPECT_TRUE(screen_->GetRoot().FindByPath(layer)->IsProtected());
  }
  EXPECT_THROW(screen_->GetRoot().DeleteByPath("Game"), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 20033-155"}));
}

namespace {

// A node that notes the value it is told about each time its transform is refreshed.
class ValueProbe final : public CNode {
 public:
  ValueProbe(CNotifyingValue& value, std::vector<double>& seen) : CNode(0, 0, 0), value_(value), seen_(seen) {
    value_.AddNode(this);
  }
  ~ValueProbe() override { value_.RemoveNode(this); }
  void UpdateTransform() override {
    seen_.push_back(value_.Get());
    CNode::UpdateTransform();
  }

 private:
  CNotifyingValue& value_;
  std::vector<double>& seen_;
};

}  // namespace

// The snapshot leaves out the page's opacity group too (the shared value goes to 0 while it draws) and puts it back.
TEST_F(AdventureRunnerTest, SnapshotLeavesOutTheOpacityGroup) {
  CAdventurePageHost& host = StartPage();
  std::vector<double> seen;
  host.AddChildByPath("Probe", std::make_unique<ValueProbe>(host.GetSharedValue(), seen));
  seen.clear();
  std::unique_ptr<CPixelBuffer> picture = runner_->MakeSnapshot();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(seen, (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(host.GetSharedValue().Get(), 1.0);
}

// A page waiting for its text to end is let go by FinishTyping whatever action kind the wait names.
TEST_F(AdventureRunnerTest, FinishTypingLetsAWaitOfAnyKindGo) {
  for (const char* kind : {"All", "Effect"}) {
    SCOPED_TRACE(kind);
    CAdventurePageHost& host =
        StartPage(std::string("motion Main() {\n"
                              "  CreateDynamicText(name = \"Text\", x = 100, y = 200, w = 400);\n"
                              "  WaitKey();\n"
                              "  WaitDecor(to = \"Text\", action = \"") +
                  kind + "\");\n  CreateNode(name = \"After\");\n  WaitKey();\n}\n");
    auto* text = dynamic_cast<CDynamicText*>(host.FindByPath("Text"));
    ASSERT_NE(text, nullptr);
    text->AddText("a text long enough to type for a while", "");
    text->SetTypingMode(CDynamicText::kTyping);
    ASSERT_GT(host.GetRestActionTimeByPath("Text", 6), 100u);
    host.SkipKeyWait();
    Frame();
    ASSERT_EQ(host.FindByPath("After"), nullptr);
    EXPECT_EQ(runner_->FinishTyping(), 1);
    Frame();
    EXPECT_NE(host.FindByPath("After"), nullptr);
  }
}
