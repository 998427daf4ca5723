/*
 * Builds the text, choice, log and sound actions by hand and checks them through DescribeFields,
 * their printed form. The clone test pairs each action with its type code, destroys the source and
 * reads the clone; the other test fixes the printed text and the handling of empty ids and voices.
 * Both draw on the same helpers for a balloon look, a choice and a sound, so a changed helper
 * value also changes the expected texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "15-game/adventure/actions/ActionBracketActions.h"
#include "15-game/adventure/actions/BackLogActions.h"
#include "15-game/adventure/actions/CAddFaceAction.h"
#include "15-game/adventure/actions/CAdvSoundAction.h"
#include "15-game/adventure/actions/CBalloonAction.h"
#include "15-game/adventure/actions/ChoiceActions.h"
#include "15-game/adventure/actions/LabelCallActions.h"
#include "15-game/adventure/actions/TextOutputActions.h"

namespace {

// Position and size mix words such as \"Auto\" with plain numbers, so both kinds of value pass
// through the clone and the printout.
CBalloonLook CloudLook() {
  CScriptCommand cloud("Cloud");
  cloud.AddInt("vertex", 9);
  CBalloonLook look;
  look.name = "B";
  look.x = MakeStringValue("Auto");
  look.y = MakeIntValue(40);
  look.z = MakeStringValue("Front");
  look.w = MakeIntValue(300);
  look.h = MakeStringValue("Auto");
  look.shape.SetCommand(cloud);
  look.tail = MakeStringValue("None");
  look.effect = "TapSoft";
  look.rimShape = 2;
  // The top byte is the alpha: 0xF5 is 245, printed last in RGBA(255,255,255,245).
  look.bodyColor = 0xF5FFFFFFu;
  look.rimColor = 0xFF000000u;
  look.style = "Balloon";
  return look;
}

// The items cover both states of the condition. An empty CScriptExpr prints as -, the literal
// prints as false, so the second item reads [1 \"System/Select/Item2\" 6 false \"Stay\"].
std::unique_ptr<CSelectStartAction> ThreeItemChoice() {
  auto start = std::make_unique<CSelectStartAction>(4);
  start->AddItem(0, "System/Select/Item1", 3, CScriptExpr(), "Go");
  start->AddItem(1, "System/Select/Item2", 6, MakeLiteralExpr(MakeBoolValue(false)), "Stay");
  start->AddItem(2, "System/Select/Item3", 9, CScriptExpr(), "Run");
  return start;
}

// One printed field is not set here: the 1.0 between the pan of -1.0 and the loop flag is a
// default. The path is printed with a backslash, \"BGM\\rain.ogg\".
CAdvSound Rain() {
  CAdvSound sound;
  sound.group = 3;
  sound.channel = 1;
  sound.id = "Rain";
  sound.file = CPath("BGM/rain.ogg");
  sound.volume = 0.5f;
  sound.pan = -1.0f;
  sound.loop = true;
  sound.fadeTime = 1000;
  return sound;
}

// Every action's clone owns copies of what it holds: it outlives its source, keeps the type code and describes
// itself field for field as the source did.
TEST(TextFlowActionsTest, ClonesAreDeepAndKeepTheirTypeCodes) {
  // Keeping action and code in one row means that the two cannot drift apart when rows are added
  // or moved.
  struct Row {
    std::unique_ptr<CAdventureAction> action;
    std::uint32_t code;
  };
  CScriptCommand skip("Wipe");
  skip.AddInt("time", 200);
  std::vector<Row> rows;
  rows.push_back({std::make_unique<CActionBeginAction>(), 0x80000025});
  rows.push_back({std::make_unique<CActionEndAction>(true, skip), 0x80000026});
  rows.push_back(
      {std::make_unique<CBalloonAction>("Data/", "Hi", "a", "Voice/a01", "None", CloudLook(), true), 0x8000001B});
  rows.push_back({std::make_unique<CAddFaceAction>("a", "Smile"), 0x8000001A});
  rows.push_back({std::make_unique<CMessageAction>("Hello<BR>there", std::vector<std::string>{"Voice/a01", "None"},
                                                   std::vector<std::string>{"a", "b"}, "Data/", "None", "Loud", "None"),
                  0x80000018});
  rows.push_back({std::make_unique<CTextOutAction>("Data/", "Far", "", "", "Default", "T", MakeStringValue("Center"),
                                                   MakeIntValue(10), 2000, ""),
                  0x80000017});
  rows.push_back({std::make_unique<CSetMessageBackAction>("Night"), 0x80000019});
  rows.push_back({std::make_unique<CSceneResetAction>("@SubScene0001"), 0x80000028});
  rows.push_back({ThreeItemChoice(), 0x80000009});
  rows.push_back({std::make_unique<CSelectRecordAction>(CPath("Scenario/a.txt"), 4, 2), 0x80000002});
  rows.push_back({std::make_unique<CAddLogTitleAction>("Ep1"), 0x8000001E});
  rows.push_back({std::make_unique<CAddLogBorderAction>(), 0x8000001C});
  rows.push_back({std::make_unique<CAddLogTextAction>("a", "Said"), 0x8000001D});
  rows.push_back({std::make_unique<CClearLogAction>(), 0x8000002B});
  rows.push_back({std::make_unique<CAdvSoundAction>(Rain()), 0x8000000B});

  // The reference has to be mutable because the loop destroys each source action. Its text is
  // saved first, and the clone is read after the source is gone.
  for (Row& row : rows) {
    const std::string fields = row.action->DescribeFields();
    std::unique_ptr<CAction> clone = row.action->Clone();
    row.action.reset();
    EXPECT_EQ(static_cast<std::uint32_t>(clone->GetTypeCode()), row.code);
    EXPECT_EQ(clone->GetCategory(), kActionCategoryAdventure);
    EXPECT_EQ(clone->DescribeFields(), fields);
  }
}

TEST(TextFlowActionsTest, FieldsAsTheCommandsGaveThem) {
  // The printed order is not the constructor's. Voices are passed before ids, but the ids are
  // printed first, then the text, then the voices; the empty sixth argument comes out last, after
  // both \"None\".
  const CMessageAction message("Hello", {"Voice/a01", "None"}, {"a", "b"}, "Data/", "None", "", "None");
  EXPECT_EQ(message.DescribeFields(),
            "[\"a\", \"b\"] \"Hello\" [\"Voice/a01\", \"None\"] \"Data/\" \"None\" \"None\" \"\"");

  // The single-speaker forms make empty lists of an empty id or voice.
  const CTextOutAction text("Data/", "Far", "", "", "Default", "", MakeIntValue(0), MakeIntValue(0), 2000, "");
  EXPECT_TRUE(text.GetIds().empty());
  EXPECT_TRUE(text.GetVoices().empty());
  EXPECT_EQ(text.DescribeFields(), "[] \"Far\" [] \"Data/\" \"Default\" \"\" 0 0 2000 \"\"");

  // One id becomes a list of one, [\"a\"], while the empty voice gives [] and not a list holding
  // an empty string. The look is printed field by field between the \"Default\" and the final
  // flag.
  const CBalloonAction balloon("", "Hi", "a", "", "Default", CloudLook(), false);
  EXPECT_EQ(balloon.GetIds(), std::vector<std::string>{"a"});
  EXPECT_TRUE(balloon.GetVoices().empty());
  EXPECT_EQ(balloon.DescribeFields(),
            "[\"a\"] \"Hi\" [] \"\" \"Default\" \"B\" \"Auto\" 40 \"Front\" 300 \"Auto\" @Cloud(vertex=9) \"None\" "
            "\"TapSoft\" 2 RGBA(255,255,255,245) RGBA(0,0,0,255) \"Balloon\" false");

  EXPECT_EQ(ThreeItemChoice()->DescribeFields(),
            "4 [0 \"System/Select/Item1\" 3 - \"Go\"] [1 \"System/Select/Item2\" 6 false \"Stay\"] "
            "[2 \"System/Select/Item3\" 9 - \"Run\"]");
  EXPECT_EQ(CActionEndAction(true, CScriptCommand("Fade")).DescribeFields(), "true @Fade()");
  // An action that holds a single id keeps an empty one as \"\", where the list forms above drop
  // it. The log text below does the same.
  EXPECT_EQ(CAddFaceAction("", "None").DescribeFields(), "\"\" \"None\"");
  EXPECT_EQ(CAdvSoundAction(Rain()).DescribeFields(), "3 1 \"Rain\" \"BGM\\rain.ogg\" 0.5 -1.0 1.0 true 1000");
  EXPECT_EQ(CAddLogTextAction("", "Plain").DescribeFields(), "\"\" \"Plain\"");
}

}  // namespace
