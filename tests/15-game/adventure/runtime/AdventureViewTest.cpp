#include <gtest/gtest.h>

#include <fstream>

#include "15-game/adventure/actions/StepMarkerActions.h"
#include "15-game/data/save/PassData.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

namespace {

bool IsRead(std::int32_t version, std::int32_t step) {
  return GetPassData().IsRead(CPageKey{CPath(kAdventurePath), version, "Main", step});
}

}  // namespace

// The page runs after the helper's "Main" (which built the nodes); each step reaches the screen's page hooks and
// the mode, and each label hands its number to the mode, in page order.
TEST_F(AdventureViewTest, StepsAndLabelsReachTheScreenAndTheModeInPageOrder) {
  Start("*One\n*Two\n*Three\n");
  EXPECT_NE(view_->FindByPath("System/Message/Text"), nullptr);
  const std::string key = Relative() + " Main " + std::to_string(Version()) + " ";
  EXPECT_EQ(log_, (std::vector<std::string>{"begin " + key + "0", "step 0", "end " + key + "0", "label 1",
                                            "begin " + key + "1", "step 1", "end " + key + "1", "label 2",
                                            "begin " + key + "2", "step 2", "end " + key + "2", "label 3",
                                            "begin " + key + "3", "step 3", "trace label=\"PageWait\""}));
  EXPECT_EQ(view_->GetCurrentStep(), 3);
  EXPECT_EQ(GetPlayData().GetPosition().messageNumber, 3);

  // The last step waits in "PageWait": it is not read until it reaches its end.
  EXPECT_TRUE(IsRead(Version(), 2));
  EXPECT_FALSE(IsRead(Version(), 3));
  Click();
  EXPECT_EQ(log_.back(), "end " + key + "3");
  EXPECT_TRUE(IsRead(Version(), 3));
}

// A start label moves the page to its place; an unknown one or one at the page's first statement starts at the top.
TEST_F(AdventureViewTest, StartLabelPicksThePlaceInMain) {
  struct Case {
    std::string label;
    std::string firstLabel;
  };
  for (const Case& c : std::vector<Case>{{"", "label 1"}, {"Nowhere", "label 1"}, {"Two", "label 2"}}) {
    SCOPED_TRACE(c.label);
    log_.clear();
    Start("*One\n*Two\n*Three\n", c.label);
    EXPECT_EQ(Lines("label").front(), c.firstLabel);
  }
}

TEST_F(AdventureViewTest, StartLabelAtTheFirstStatementStartsAtTheTop) {
  Start("*One\n");
  const CCompiledBlock* main = view_->GetModules().FindCompiled(CPath(kAdventurePath))->GetScope().FindMotion("Main");
  ASSERT_NE(main, nullptr);
  // Index 0 of the page is the first step's begin; a label there would be no move at all.
  const_cast<CCompiledBlock*>(main)->SetLocal("Top", 0);
  log_.clear();
  view_->SetStartLabel("Top");
  // Started again on the compiled module (its nodes gone, so that the helper's "Main" can build them anew).
  view_->RemoveAllChildren();
  view_->RunScript(CPath(kAdventurePath), CScriptCommand("Main"));
  Frame();
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), "begin " + Relative() + " Main " + std::to_string(Version()) + " 0");
}

// A delivered action runs as a clone, each time anew; a step begin moves the play position and records the back
// log's length with it.
TEST_F(AdventureViewTest, ActionsRunAsClonesAndStepsAgainEachTime) {
  Start("*One\n");
  CStepBeginAction begin(CPath(kAdventurePath), Version(), 7);
  GetPlayData().GetBackLog().AddText("earlier");
  GetPlayData().GetBackLog().AddText("lines");
  log_.clear();
  view_->ExecuteStatement(MakeStringValue(""), begin);
  view_->ExecuteStatement(MakeStringValue(""), begin);
  EXPECT_EQ(Lines("step"), (std::vector<std::string>{"step 7", "step 7"}));
  EXPECT_EQ(GetPlayData().GetPosition().messageNumber, 7);
  EXPECT_EQ(GetPlayData().GetCurrentVariables().backLogLength, GetPlayData().GetBackLog().GetEntryCounter());
  EXPECT_GE(GetPlayData().GetCurrentVariables().backLogLength, 2);
  ASSERT_NE(view_->GetCurrentAction(), nullptr);
  EXPECT_NE(view_->GetCurrentAction(), &begin);
  EXPECT_EQ(view_->GetCurrentAction()->GetTypeCode(), kAdvActionStepBegin);
  // Stopping the view's actions lets go of it.
  view_->ResetHostState();
  EXPECT_EQ(view_->GetCurrentAction(), nullptr);
  EXPECT_EQ(view_->GetCurrentStep(), -1);
}

// The conditions of choices run in the view, so they compile against its names: an adventure function is known.
TEST_F(AdventureViewTest, ChoiceConditionsSeeTheAdventureFunctions) {
  Start("*One\n@select\n-case to=\"Two\", text=\"Go\", valid=\"!IsSkip()\"\n\n*Two\n");
  for (const std::string& box : Cascade()) {
    EXPECT_FALSE(box.starts_with("Sintax Error")) << box;
  }
  EXPECT_NE(view_->GetModules().FindCompiled(CPath(kAdventurePath)), nullptr);
}

// The story's next adventure script of the same mode restarts the view: the helper script builds the nodes anew
// and the next script starts at its beginning, even when the screen was resumed at a label of the first one.
TEST_F(AdventureViewTest, TheNextScriptOfTheSameModeStartsAnewAtItsBeginning) {
  DataTree tree = AdventureDataTree("*One\n*Two\n");
  tree["Script/Next.txt"] = "*One\n*Two\n";
  Play(tree, "Two");
  EXPECT_EQ(Lines("label").front(), "label 2");
  log_.clear();
  screen_->StartAdventure(2, CPath("Script\\Next.txt"), CScriptCommand("Main"));
  Frame();
  EXPECT_TRUE(Cascade().empty());
  EXPECT_EQ(screen_->GetGameLayer(), view_);
  EXPECT_EQ(view_->GetScriptPath().GetRelativePath(), CPath("Script\\Next.txt").GetRelativePath());
  ASSERT_FALSE(Lines("label").empty());
  EXPECT_EQ(Lines("label").front(), "label 1");
  EXPECT_NE(view_->FindByPath("System/Message/Text"), nullptr);
}

// A damaged newest quick save, asked for while a choice waits: the data error stops the scene, so a click on an
// item under the error's notice only answers the notice; the next click chooses.
TEST_F(AdventureViewTest, TheChoiceUnderAQuickLoadErrorCannotBeTaken) {
  DataTree tree = AdventureDataTree("@select\n-case to=\"A\", text=\"A\"\n-case to=\"B\", text=\"B\"\n*A\n*B\n");
  // The items stand in "System/Select" as boxes that can be clicked.
  std::string& helper = tree["ZAZazadoz/Script/AdventureSub.txt"];
  const std::string begin = "motion SelectBegin() {";
  helper.replace(helper.find(begin), begin.size(), begin + " CreateNode(name = \"System/Select\");");
  const std::string start = "motion SelectStart()";
  helper.replace(helper.find(start), start.size(), "motion SelectStart(int $item_num = 0)");
  helper +=
      "class CSelectItem {\n"
      "  method CSelectItem(int $number = 0, int $total = 0, string $text = \"\", bool $selected = false, "
      "bool $new = false) {\n"
      "    CreateColor(name = \"Box\", x = 100, y = 100 + $number * 60, w = 200, h = 40, color = #FFFFFFFF);\n"
      "  }\n"
      "}\n";
  Play(tree);
  std::ofstream(temp_.Host() / "User" / "VPQuick0001.dat", std::ios::binary) << "damaged";
  Frame();
  ASSERT_EQ(screen_->GetState(), kGameChoosing);
  const auto click = [this](std::int32_t x, std::int32_t y) {
    const auto at = static_cast<platform::LPARAM>(x | (y << 16));
    for (std::uint32_t message : {platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP}) {
      manager_->Dispatch(nullptr, message, message == platform::WM_MOUSEMOVE ? 0 : 1, at);
    }
    Frame();
  };
  screen_->FireEvent("QuickLoad");
  ASSERT_EQ(screen_->GetState(), kGameLoadErrorShown);
  EXPECT_EQ(Cascade(), std::vector<std::string>{"Data Error 38170-1399"});
  // The click answers the notice and nothing else.
  click(200, 120);
  EXPECT_EQ(screen_->GetState(), kGameChoosing);
  EXPECT_FALSE(GetPlayData().GetPosition().HasNameEntry());
  click(200, 120);
  EXPECT_EQ(screen_->GetState(), kGameReading);
  EXPECT_TRUE(GetPlayData().GetPosition().HasNameEntry());
}
