#include <gtest/gtest.h>

#include "07-app/config/GameConfig.h"
#include "11-textnodes/CDynamicText.h"
#include "15-game/adventure/runtime/CAdventureMessage.h"
#include "15-game/data/save/CPlayData.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

// The auto wait of mode 2: 65 ms a character and 260 more, times "ActionSpeed" and "AutoWait"; a voice longer than
// the text under the screen's voice wait leaves only the auto part.
TEST_F(AdventureViewTest, MessageModeAutoWait) {
  struct Case {
    const char* name;
    float autoWait;
    bool voicePlayed;
    bool voiceLonger;
    int voiceWait;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {"plain", 1.0f, false, false, 3, 910},
      {"twice the wait", 2.0f, false, false, 3, 1820},
      {"longer voice, voice wait always", 2.0f, true, true, 3, 910},
      {"longer voice, voice wait never", 2.0f, true, true, 1, 1820},
      {"voice not longer", 2.0f, true, false, 3, 1820},
  };
  Start("*One\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetGameConfig().ActionSpeed = 1.0f;
    GetGameConfig().AutoWait = c.autoWait;
    GetGameConfig().VoiceWait = c.voiceWait;
    view_->SetTextTail(nullptr, 10, c.voicePlayed, c.voiceLonger);
    EXPECT_EQ(mode_->GetTextLength(), 10);
    EXPECT_EQ(mode_->GetAutoWait(1.0), c.expected);
  }
  EXPECT_EQ(mode_->GetAutoBaseWait(), 260);
  EXPECT_EQ(mode_->GetAutoCharWait(), 65);
}

// The wait icon is the view's "System/Wait", faded over 100 ms each way.
TEST_F(AdventureViewTest, MessageModeWaitIconFades) {
  Start("*One\n");
  CNodeBase* icon = view_->FindByPath("System/Wait");
  ASSERT_NE(icon, nullptr);
  mode_->ShowWaitIcon(false);
  Frame(50);
  EXPECT_GT(icon->GetOpacity(), 0.0);
  EXPECT_LT(icon->GetOpacity(), 1.0);
  Frame(60);
  EXPECT_EQ(icon->GetOpacity(), 0.0);
  mode_->ShowWaitIcon(true);
  Frame(110);
  EXPECT_EQ(icon->GetOpacity(), 1.0);
}

// Only the message typing: it is finished, counted once, and the message window shows fully at once.
TEST_F(AdventureViewTest, MessageModeFinishTypingShowsTheWindow) {
  Start("*One\n");
  auto* text = dynamic_cast<CDynamicText*>(view_->FindByPath("System/Message/Text"));
  CNodeBase* window = view_->FindByPath("System/Message/Window");
  ASSERT_NE(text, nullptr);
  ASSERT_NE(window, nullptr);
  window->SetOpacity(0.25);
  text->AddText("hello there", "");
  text->SetTypingMode(CDynamicText::kTyping);
  ASSERT_EQ(text->GetTypingState(), CDynamicText::kTyping);
  EXPECT_EQ(mode_->FinishTyping(), 1);
  EXPECT_EQ(text->GetTypingState(), CDynamicText::kTypedOut);
  EXPECT_EQ(window->GetOpacity(), 1.0);
  // Nothing typing any more: nothing finished, the window left alone.
  window->SetOpacity(0.25);
  EXPECT_EQ(mode_->FinishTyping(), 0);
  EXPECT_EQ(window->GetOpacity(), 0.25);
}

// The snapshot leaves out the System layer and the view's message parts, and gives their opacities back.
TEST_F(AdventureViewTest, MessageModeSnapshotHidesTheMessageParts) {
  Start("*One\n");
  CNodeBase* system = view_->FindByPath("System");
  ASSERT_NE(system, nullptr);
  system->SetOpacity(0.5);
  std::unique_ptr<CPixelBuffer> picture = mode_->MakeSnapshot();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 800);
  EXPECT_EQ(picture->GetHeight(), 600);
  EXPECT_EQ(system->GetOpacity(), 0.5);
}

// A short skip while the message types shows the whole message and leaves the page waiting at its click; the next
// short skip goes on.
TEST_F(AdventureViewTest, AShortSkipWhileTheMessageTypesKeepsThePageWaiting) {
  Start("@message\nThe whole of a rather long line that takes its time to type.\n\\\n");
  auto* text = dynamic_cast<CDynamicText*>(view_->FindByPath("System/Message/Text"));
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->GetTypingState(), CDynamicText::kTyping);
  ASSERT_NE(Lines("trace label=\"PageWait\"").size(), 0u);
  const std::size_t before = log_.size();
  screen_->FireEvent("ShortSkip");
  Frame();
  EXPECT_EQ(text->GetTypingState(), CDynamicText::kTypedOut);
  EXPECT_EQ(log_.size(), before);
  EXPECT_FALSE(view_->IsIdle());

  screen_->FireEvent("ShortSkip");
  Frame();
  ASSERT_GT(log_.size(), before);
  EXPECT_TRUE(log_[before].starts_with("end ")) << log_[before];
}
