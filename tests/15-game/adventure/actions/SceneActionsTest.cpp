/*
 * Builds scene actions by hand, without compiling a script, and checks them through
 * DescribeFields, which prints what an action holds as one line of text. The first test clones
 * each action, destroys the source and compares the clone's text with the source's; the second
 * fixes that text, and some type codes, for given arguments. Small helpers supply a nested effect
 * and a full character picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "15-game/adventure/actions/BackCharActions.h"
#include "15-game/adventure/actions/CSubScriptCallAction.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/actions/FlipActions.h"
#include "15-game/adventure/actions/SpriteActions.h"

namespace {

// Holds a command inside a command, printed as @Wipe(edge=4, then=@Fade()), so a clone has to
// carry the inner one over as well.
CScriptCommand Effect() {
  CScriptCommand effect("Wipe");
  effect.AddInt("edge", 4);
  effect.AddCommand("then", CScriptCommand("Fade"));
  return effect;
}

CCharPicture Hinata() {
  return {"H",
          "Hinata",
          "Smile",
          MakeStringValue("L"),
          MakeIntValue(600),
          MakeStringValue("Intact"),
          MakeStringValue("Default"),
          MakeStringValue("Bottom")};
}

// A clone owns copies of everything its action holds: it outlives the action and describes it field for field.
TEST(SceneActionsTest, ClonesAreDeepAndKeepTheirTypeCodes) {
  std::vector<std::unique_ptr<CAdventureAction>> actions;
  actions.push_back(
      std::make_unique<CBackAction>(CBackPicture{MakeColorValue(0xFF000040u), MakeStringValue("Center"),
                                                 MakeStringValue("Middle"), MakeIntValue(10), MakeStringValue("Top")}));
  actions.push_back(std::make_unique<CAddCharAction>(Hinata(), CAdvTransition{Effect(), 300, easing::Dec2}));
  actions.push_back(
      std::make_unique<CAddSpriteAction>(CSpritePicture{"S", "Star", MakeIntValue(1), MakeIntValue(2), MakeIntValue(3),
                                                        MakeStringValue("Default"), MakeStringValue("Default")},
                                         CAdvTransition{Effect(), 0, easing::Linear}));
  actions.push_back(std::make_unique<CRemoveObjectAction>("S", InstantTransition()));
  actions.push_back(std::make_unique<CFlipStartAction>(CAdvTransition{Effect(), 500, easing::AccSin}));
  actions.push_back(std::make_unique<CFlipEndAction>(true, Effect()));
  CScriptCommand call("MessageClear");
  call.AddInt("time", -5);
  actions.push_back(std::make_unique<CSubScriptCallAction>(call));

  // Matched with actions by position: the loop runs over actions, so an action added above needs
  // its code at the same place here.
  const std::uint32_t codes[] = {0x8000000F, 0x80000013, 0x80000014, 0x80000015, 0x8000000D, 0x8000000E, 0x80000008};
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // The text is taken before the source is destroyed and compared after it, so a clone that
    // still pointed into its source would not get by on the source's data.
    const std::string fields = actions[i]->DescribeFields();
    std::unique_ptr<CAction> clone = actions[i]->Clone();
    actions[i].reset();
    // The codes have their top bit set and are negative as int; the cast lets them be compared
    // with the hex constants.
    EXPECT_EQ(static_cast<std::uint32_t>(clone->GetTypeCode()), codes[i]);
    EXPECT_EQ(clone->GetCategory(), kActionCategoryAdventure);
    EXPECT_EQ(clone->DescribeFields(), fields);
  }
}

// Strings are printed in quotes and numbers bare, which tells \"L\" from 600 in the same kind of
// field. A transition prints as effect, time and easing, so InstantTransition gives @Instant() 0
// Linear.
TEST(SceneActionsTest, FieldsAsTheCommandsGaveThem) {
  EXPECT_EQ(CAddCharAction(Hinata(), CAdvTransition{Effect(), 300, easing::Dec2}).DescribeFields(),
            "\"H\" \"Hinata\" \"Smile\" \"L\" 600 \"Intact\" \"Default\" \"Bottom\" @Wipe(edge=4, then=@Fade()) 300 "
            "Dec2");
  EXPECT_EQ(CRemoveObjectAction("S", InstantTransition()).DescribeFields(), "\"S\" @Instant() 0 Linear");
  EXPECT_EQ(CClearTextsAction("", 300, easing::Acc2).DescribeFields(), "\"\" 300 Acc2");
  EXPECT_EQ(CFlipEndAction(false, CScriptCommand("Fade")).DescribeFields(), "false @Fade()");
  // The script path belongs to the action and does not come from the command passed in.
  EXPECT_EQ(CSubScriptCallAction(CScriptCommand("Reset")).GetScript().GetText(), "ZAZazadoz/Script/AdventureSub.txt");
  EXPECT_EQ(CClearAction().GetTypeCode(), static_cast<int>(0x8000001F));
  EXPECT_EQ(CFlipBeginAction().GetTypeCode(), static_cast<int>(0x8000000C));
  // No easing is given here; the type code is all that is read.
  EXPECT_EQ(CClearTextsAction("", 0, nullptr).GetTypeCode(), static_cast<int>(0x80000016));
}

}  // namespace
