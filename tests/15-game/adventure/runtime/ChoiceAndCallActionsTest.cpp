#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CScriptObject.h"
#include "15-game/adventure/actions/ChoiceActions.h"
#include "15-game/adventure/actions/LabelCallActions.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "tests/15-game/adventure/runtime/OutputActionsSupport.h"

using namespace advtest;

namespace {

// A choice of four items: 0 always, 1 only when the play variable $Both is 2, 2 and 3 always.
const char* const kFourItems =
    "@select\n"
    "-case to=\"A\", text=\"One\"\n"
    "-case to=\"B\", text=\"Two\", valid=\"$Both == 2\"\n"
    "-case to=\"C\", text=\"Three\"\n"
    "-case to=\"D\", text=\"Four\"\n";

std::string ItemArguments(CAdventureView& view, const std::string& path) {
  auto* item = dynamic_cast<CScriptObject*>(view.FindByPath(path));
  if (item == nullptr) {
    return "none";
  }
  const CScriptCommand& creation = item->GetCreationCommand();
  std::string text;
  for (const char* name : {"number", "total", "selected", "new"}) {
    const CScriptArg* arg = creation.FindArg(name);
    text +=
        std::string(text.empty() ? "" : " ") + name + "=" + (arg != nullptr ? arg->GetValue().ToDebugString() : "-");
  }
  return text;
}

class ChoiceActionsTest : public OutputActionsTest {
 protected:
  // The play variable $Both (1 at the start) is 2 first when open.
  CAdventureView& RunChoice(bool open, const std::string& choice) {
    return Run(std::string(open ? "@operate exp=\"$Both = 2\"\n" : "") + choice + "*A\n*B\n*C\n*D\n");
  }
  static const CSelectRecord* Record(std::int32_t number) {
    return GetShareData().FindSelectRecord(CPath(kAdventurePath), number);
  }
};

}  // namespace

// One valid item: no objects and no "SelectStart"; the item is offered, the page goes straight into its branch
// (where it is recorded as decided) and the mode records it for a replay.
TEST_F(ChoiceActionsTest, OneValidItemGoesStraightIntoItsBranch) {
  RunChoice(false, "@select\n-case to=\"A\", text=\"One\", valid=\"$Both == 2\"\n-case to=\"B\", text=\"Two\"\n");
  EXPECT_FALSE(view_->ExistsByPath("System/Select/Item1"));
  EXPECT_FALSE(view_->ExistsByPath("System/Select/Item2"));
  EXPECT_TRUE(TracesOf("SelectStart").empty());
  EXPECT_EQ(TracesOf("SelectEnd").size(), 1u);
  EXPECT_EQ(Lines("choice"), std::vector<std::string>{"choice System/Select/Item2"});
  const CSelectRecord* record = Record(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->chosen, std::set<std::int32_t>{1});
  EXPECT_EQ(record->decided, std::set<std::int32_t>{1});
}

// "number" counts the offered items; "selected" marks the items decided before and "new" the items not offered
// before, once the choice was ever answered.
TEST_F(ChoiceActionsTest, OfferedItemsAndTheirMarks) {
  RunChoice(false, kFourItems);
  EXPECT_EQ(ItemArguments(*view_, "System/Select/Item1"), "number=0 total=3 selected=false new=false");
  EXPECT_EQ(ItemArguments(*view_, "System/Select/Item2"), "none");
  EXPECT_EQ(ItemArguments(*view_, "System/Select/Item3"), "number=1 total=3 selected=false new=false");
  EXPECT_EQ(ItemArguments(*view_, "System/Select/Item4"), "number=2 total=3 selected=false new=false");
  const std::vector<std::string> starts = TracesOf("SelectStart");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(Has(starts[0], "item_num=3"));
  EXPECT_EQ(Record(0)->chosen, (std::set<std::int32_t>{0, 2, 3}));
  EXPECT_TRUE(Record(0)->decided.empty());

  // Answered with item 0 once; item 1 is offered for the first time now.
  GetShareData().RecordSelectDecided(CPath(kAdventurePath), 0, 0);
  RunChoice(true, kFourItems);
  EXPECT_EQ(ItemArguments(*view_, "System/Select/Item1"), "number=0 total=4 selected=true new=false");
  EXPECT_EQ(ItemArguments(*view_, "System/Select/Item2"), "number=1 total=4 selected=false new=true");
  EXPECT_EQ(ItemArguments(*view_, "System/Select/Item3"), "number=2 total=4 selected=false new=false");
}

TEST_F(ChoiceActionsTest, NoValidItemStops) {
  EXPECT_THROW(RunChoice(false, "@select\n-case to=\"A\", valid=\"$Both == 2\"\n"), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38126-71"}));
}

// Jumps add in the index's full width: a page of more than 65,535 statements goes on where the jump points.
TEST(ProgramCounterTest, JumpsPastSixteenBits) {
  CHandlerRef position;
  position.CallFar(CPath("Page.txt"), "Main");
  position.Jump(65530, false);
  position.Jump(10, true);
  EXPECT_EQ(position.GetCurrent()->index, 65540u);
  position.Jump(-20, true);
  EXPECT_EQ(position.GetCurrent()->index, 65520u);
}

// "SetMessageBack" gets the back's image, or an empty one without a name, and the skip state.
TEST_F(OutputActionsTest, MessageBackAndSceneResets) {
  std::size_t steps = 0;
  std::vector<std::string> labels;
  const auto label = [&labels](CAdventureView&) { labels.push_back(GetPlayData().GetPosition().label); };
  RunPage(CSetMessageBackAction("Default"),
          Do([](CAdventureView& view) { dynamic_cast<TracedMessageMode*>(view.GetMode())->replaying = true; }),
          CSetMessageBackAction(""), Do([&steps](CAdventureView& view) {
            dynamic_cast<TracedMessageMode*>(view.GetMode())->replaying = false;
            steps = GetPlayData().GetHistory().steps.size();
          }),
          CSceneResetAction("@SubScene0001"), Do(label), CSceneResetAction("@SubScene0002"), Do(label));
  const std::vector<std::string> backs = TracesOf("SetMessageBack");
  ASSERT_EQ(backs.size(), 2u);
  EXPECT_TRUE(Has(backs[0], "image=\"" + CPath("System\\MessageBack.png").GetFullPath() + "\""));
  EXPECT_TRUE(Has(backs[0], "skip=false"));
  EXPECT_TRUE(Has(backs[1], "image=\"\""));
  EXPECT_TRUE(Has(backs[1], "skip=true"));
  EXPECT_EQ(labels, (std::vector<std::string>{"@SubScene0001", "@SubScene0002"}));
  EXPECT_EQ(GetPlayData().GetHistory().steps.size(), steps + 2);
  EXPECT_EQ(TracesOf("SceneReset").size(), 2u);
}
