#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "07-app/config/GameConfig.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "09-scene/node/CColorNode.h"
#include "11-textnodes/CBalloon.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CText.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/15-game/adventure/runtime/OutputActionsSupport.h"

using namespace advtest;

namespace {

CBalloonLook Look() {
  CBalloonLook look;
  look.x = MakeStringValue("Auto");
  look.y = MakeStringValue("Auto");
  look.z = MakeStringValue("Front");
  look.w = MakeIntValue(250);
  look.h = MakeStringValue("Auto");
  look.shape = MakeStringValue("Auto");
  look.tail = MakeStringValue("Auto");
  look.effect = "Fade";
  return look;
}

CBalloonAction Balloon(const std::string& id, CBalloonLook look = Look(), bool presentation = false) {
  return CBalloonAction("Script", "Hello", id, "", "Default", std::move(look), presentation);
}

CTextOutAction FreeText(const std::string& name) {
  return CTextOutAction("Script", "Free", "", "", "Default", name, MakeIntValue(10), MakeIntValue(20), 5, "");
}

// A stand-in character standing on the field at x.
void Stand(CAdventureView& view, const std::string& id, std::int32_t x) {
  view.FindByPath("Space/Field")->AddChildByPath(id, std::make_unique<CColorNode>(x, 300, 0, 10, 10, 0xFFFFFFFFu, 1));
}

}  // namespace

// Left of a speaker on the right half, right of one on the left half, 100 further in for wide balloons, and on
// the screen.
TEST(BalloonPlacementTest, BesideTheSpeaker) {
  const struct {
    std::int32_t cx, width, x;
  } cases[] = {{300, 250, 200}, {700, 150, 550}, {700, 250, 550}, {40, 250, 0},
               {300, 150, 300}, {390, 600, 200}, {799, 100, 699}};
  for (const auto& c : cases) {
    EXPECT_EQ(CBalloonAction::PlaceBesideSpeaker(c.cx, c.width), c.x) << c.cx << " " << c.width;
  }
}

// A width or a speaker's place at the ends of the int range is placed without overflow.
TEST(BalloonPlacementTest, ExtremeWidthAndPlace) {
  const struct {
    std::int32_t cx, width, x;
  } cases[] = {{300, INT32_MAX, 800 - INT32_MAX}, {INT32_MIN, 250, 0}, {700, INT32_MIN, INT32_MAX}};
  for (const auto& c : cases) {
    EXPECT_EQ(CBalloonAction::PlaceBesideSpeaker(c.cx, c.width), c.x) << c.cx << " " << c.width;
  }
}

// An unnamed balloon takes the next number, "_" while the path is taken; it stands beside its speaker at y 50, or
// at "Center" without one; "TextOut" gets the back-log command, the node path and the skip state.
TEST_F(OutputActionsTest, BalloonNamesPlacesAndHandsOver) {
  RunPage(Do([](CAdventureView& view) { Stand(view, "Kaede", 300); }), Balloon("Kaede"),
          Do([](CAdventureView& view) { Stand(view, "Balloon1", 0); }), Balloon(""), Balloon(""));
  Frame();
  auto* first = dynamic_cast<CBalloon*>(view_->FindByPath("Space/Field/Balloon0"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPosX(), 200);
  EXPECT_EQ(first->GetPosY(), 50);
  EXPECT_EQ(first->GetBalloonWidth(), 250);
  auto* centred = dynamic_cast<CBalloon*>(view_->FindByPath("Space/Field/Balloon1_"));
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->GetPosY(), 50);
  auto* last = dynamic_cast<CBalloon*>(view_->FindByPath("Space/Field/Balloon2"));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(view_->GetTextTailNode(), last->FindTextChild());
  const std::vector<std::string> outs = TracesOf("TextOut");
  ASSERT_EQ(outs.size(), 3u);
  EXPECT_TRUE(Has(outs[0], "name=\"Space/Field/Balloon0\""));
  EXPECT_TRUE(Has(outs[0], "id=\"Kaede\""));
  EXPECT_TRUE(Has(outs[0], "skip=false"));
  EXPECT_TRUE(Has(outs[1], "name=\"Space/Field/Balloon1_\""));
}

// Without "IsADVEffect" the balloon enters at once; in an action block only "TextAction" runs, with "log" alone.
TEST_F(OutputActionsTest, BalloonEntranceAndActionBlock) {
  CBalloonLook slow = Look();
  slow.name = "Slow";
  CBalloonLook quick = Look();
  quick.name = "Quick";
  std::uint32_t slowRest = 0;
  RunPage(Balloon("", slow), Do([&slowRest](CAdventureView& view) {
            slowRest = view.FindByPath("Space/Field/Slow")->GetRestActionTime(1);
            GetGameConfig().IsADVEffect = false;
          }),
          Balloon("", quick, true));
  EXPECT_EQ(slowRest, 300u);
  EXPECT_EQ(view_->FindByPath("Space/Field/Quick")->GetRestActionTime(1), 0u);
  EXPECT_EQ(TracesOf("TextOut").size(), 1u);
  const std::vector<std::string> actions = TracesOf("TextAction");
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].find("voice_wait"), std::string::npos);
  EXPECT_TRUE(Has(actions[0], "log=@AddLog("));
}

TEST_F(OutputActionsTest, BalloonFaults) {
  // The box the fault shows. The box ends the program: each fault runs as a program of its own.
  const auto fault = [this](CBalloonLook look) {
    ResetErrorReportsForTest();
    EXPECT_THROW(RunPage(Balloon("", std::move(look))), CException_Abort);
    const std::vector<std::string> boxes = Cascade();
    return boxes.empty() ? std::string() : boxes.back();
  };
  CBalloonLook look = Look();
  look.z = MakeStringValue("Middle");
  EXPECT_EQ(fault(look), "Internal Error 38074-74");
  look = Look();
  look.tail = MakeFloatValue(1.0f);
  EXPECT_EQ(fault(look), "Internal Error 38074-92");
  ClearBalloonPaddings();
  EXPECT_EQ(fault(Look()), "Internal Error 38074-66");
}

// Free texts are numbered once per text, "_" appended while the path is taken.
TEST_F(OutputActionsTest, FreeTextNames) {
  RunPage(Do([](CAdventureView& view) { Stand(view, "Text0", 0); }), FreeText(""), FreeText(""), FreeText("Named"));
  Frame();
  auto* taken = dynamic_cast<CText*>(view_->FindByPath("Space/Field/Text0_"));
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(view_->FindByPath("Space/Field/Text1"), nullptr);
  EXPECT_NE(view_->FindByPath("Space/Field/Named"), nullptr);
  EXPECT_EQ(taken->GetPosX(), 10);
  EXPECT_EQ(taken->GetPosY(), 20);
  EXPECT_EQ(taken->GetSettings().baseStyle.size, 20);  // the style "Text"
  const std::vector<std::string> outs = TracesOf("TextOut");
  ASSERT_EQ(outs.size(), 3u);
  EXPECT_TRUE(Has(outs[0], "name=\"Space/Field/Text0_\""));
  EXPECT_TRUE(Has(outs[0], "text=\"Free\""));
}

// While replaying "MessageJump" runs in place of "MessageOut", but the window keeps the message, typed out, with
// its speaker's plate: where the replay stops the player sees what was on show. Two speakers: no character, the
// style "Message", no name plate for "Default"; a voice "None" plays nothing; at the fastest message speed the
// text shows at once.
TEST_F(OutputActionsTest, Messages) {
  const CMessageAction spoken("Hi", {"None", "None"}, {"Hinata", "Kaede"}, "Script", "Default", "", "Default");
  ReplayOnStart() = true;
  RunPage(spoken);
  EXPECT_TRUE(TracesOf("MessageOut").empty());
  EXPECT_EQ(TracesOf("MessageJump").size(), 1u);
  RunPage(CMessageAction("Hello", {}, {"Kaede"}, "Script", "Default", "", "Default"));
  ReplayOnStart() = false;
  EXPECT_TRUE(TracesOf("MessageOut").empty());
  const auto* replayed = dynamic_cast<CDynamicText*>(view_->FindByPath("System/Message/Text"));
  ASSERT_NE(replayed, nullptr);
  EXPECT_EQ(replayed->GetCharacterCount(), 5);
  EXPECT_EQ(replayed->GetTypingState(), CDynamicText::kTypedOut);
  EXPECT_NE(view_->FindByPath("System/Message/Name/Image"), nullptr);
  log_.clear();
  GetGameConfig().MessageSpeed = 10.0f;
  RunPage(spoken);
  EXPECT_TRUE(TracesOf("MessageJump").empty());
  auto* text = dynamic_cast<CDynamicText*>(view_->FindByPath("System/Message/Text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetSettings().baseStyle.size, 24);
  EXPECT_EQ(text->GetSettings().speedMultiplier, 0.0);
  EXPECT_FALSE(view_->ExistsByPath("System/Message/Name/Image"));
  EXPECT_FALSE(view_->IsVoicePlayed());
  EXPECT_FALSE(view_->IsVoiceLonger());
  EXPECT_EQ(view_->GetTextTailCount(), 2);
  const std::vector<std::string> outs = TracesOf("MessageOut");
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_TRUE(Has(outs[0], "id=\"Hinata,Kaede\""));
  EXPECT_TRUE(Has(outs[0], "voice=\"None,None\""));
  EXPECT_TRUE(Has(outs[0], "lines=1"));
  // One speaker: the plate of the character, shown in the window.
  RunPage(CMessageAction("Hi", {}, {"Kaede"}, "Script", "Default", "", "Default"));
  const CNodeBase* plate = view_->FindByPath("System/Message/Name/Image");
  ASSERT_NE(plate, nullptr);
  EXPECT_TRUE(plate->IsActive());
  EXPECT_THROW(RunPage(CMessageAction("Hi", {}, {}, "Script", "Plate", "", "Default")), CException_Abort);
  EXPECT_EQ(Cascade().back(), "Internal Error 38114-121");
}

// A spoken message plays its voice through the in-game screen: on channel 0 of the sound manager's "Voice/System"
// group, and the view learns that a voice plays.
TEST_F(OutputActionsTest, MessageVoicePlaysOnTheScreensSystemVoices) {
  EnableSound();
  GetGameConfig().VoicePlay = 3;
  PageActions().clear();
  PageActions().push_back(
      CMessageAction("Hi", {"Voice\\Line.wav"}, {"Kaede"}, "Script", "None", "", "Default").CloneSelf());
  DataTree tree = Tree("@log_border n=0\n");
  tree["Voice/Line.wav"] =
      Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 16)), Chunk("data", std::string(16000, '\0'))});
  Play(tree);
  const CSoundGroup* voices = manager_->GetSoundManager()->GetVoiceGroup()->FindChildGroup("System");
  ASSERT_NE(voices, nullptr);
  const CSoundChannel* channel = voices->FindChannel("0");
  ASSERT_NE(channel, nullptr) << testing::PrintToString(Cascade());
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_EQ(channel->GetSound().GetPath().GetRelativePath(), "Voice\\Line.wav");
  EXPECT_EQ(channel->GetBuffer().GetLength(), 1000u);
  EXPECT_TRUE(view_->IsVoicePlayed());
  EXPECT_TRUE(Cascade().empty());
}

// Whether a text waits for its voice: only with a voice, reading on in auto mode; "VoiceWait" 2 also at speed 1.
TEST_F(OutputActionsTest, VoiceWait) {
  RunPage(Do([](CAdventureView&) {}));
  screen_->SetAutoMode(CScriptCommand(), 2, 1.0);
  const struct {
    int setting;
    double speed;
    bool replaying;
    bool voiced;
    bool wait;
  } cases[] = {{1, 1.0, false, true, false}, {2, 1.0, false, true, true}, {2, 2.0, false, true, false},
               {3, 2.0, false, true, true},  {3, 1.0, true, true, false}, {3, 1.0, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    GetGameConfig().VoiceWait = c.setting;
    screen_->SetRelativeSpeed(c.speed);
    mode_->replaying = c.replaying;
    const CMessageAction message("Hi", c.voiced ? std::vector<std::string>{"None"} : std::vector<std::string>{},
                                 {"Kaede"}, "Script", "Default", "", "Default");
    EXPECT_EQ(message.ComputeVoiceWait(*view_), c.wait);
  }
  mode_->replaying = false;
  screen_->SetAutoMode(CScriptCommand(), 1, 1.0);
  GetGameConfig().VoiceWait = 3;
  EXPECT_FALSE(CMessageAction("Hi", {"None"}, {"Kaede"}, "Script", "Default", "", "Default").ComputeVoiceWait(*view_));
  GetGameConfig().VoiceWait = 4;
  EXPECT_THROW(CMessageAction("Hi", {"None"}, {"Kaede"}, "Script", "Default", "", "Default").ComputeVoiceWait(*view_),
               CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38136-52"}));
}
