#include <gtest/gtest.h>

#include <set>
#include <string>

#include "02-base/errors/CException.h"
#include "09-scene/node/CNodeBase.h"
#include "15-game/adventure/actions/ElementCreateActions.h"
#include "15-game/screens/CDecorNameSets.h"
#include "tests/15-game/adventure/runtime/AdventureSceneTestSupport.h"
#include "tests/15-game/screens/ScreenTestSupport.h"

namespace screentest {
namespace {

using Names = std::set<std::string>;

// The Create statements in a screen's script, over the scene tree's classes (background "Room", Hinata's poses
// and faces, the sprite "Star").
class ElementStatementsTest : public ScreenTest {
 protected:
  PlainScreen& Start(const std::string& script) {
    DataTree tree = advtest::SceneDataTree("");
    tree["Script/main.txt"] = script;
    WriteTree(tree);
    PlainScreen& screen = StartScreen("Main");
    EXPECT_NO_THROW(Frame(16)) << testing::PrintToString(Cascade());
    return screen;
  }
  static const Names& NamesOf(const PlainScreen& screen, CDecorNameSets::Kind kind) {
    return screen.GetDecorNames().Get(kind);
  }
};

TEST_F(ElementStatementsTest, ElementsGoUnderTheScreenAndIntoItsNameSets) {
  PlainScreen& screen = Start(
      "motion Main() {\n"
      "  CreateBack(name=\"Back\", obj=\"Room\", z=5, regist=false);\n"
      "  CreateChar(name=\"Hinata\", id=\"Hinata\");\n"
      "  CreateFace(name=\"Face\", id=\"Hinata\", obj=\"Smile\");\n"
      "  CreateSprite(name=\"Star\", obj=\"Star\", z=7);\n"
      "}\n"
      "motion Again() { CreateSprite(name=\"Star\", obj=\"Star\"); }\n");
  ASSERT_TRUE(boxes_.Boxes().empty()) << testing::PrintToString(Cascade());
  CNodeBase& root = *screen.GetRootNode();
  ASSERT_NE(root.FindByPath("Back"), nullptr);
  EXPECT_EQ(root.FindByPath("Back")->GetDepth(), 5);
  // A character left "Intact" takes the character's default depth; a face keeps its own 400.
  ASSERT_NE(root.FindByPath("Hinata"), nullptr);
  EXPECT_EQ(root.FindByPath("Hinata")->GetDepth(), 1000);
  ASSERT_NE(root.FindByPath("Face"), nullptr);
  EXPECT_EQ(root.FindByPath("Face")->GetDepth(), 400);
  EXPECT_EQ(root.FindByPath("Star")->GetDepth(), 7);
  // regist off: no entry; under the root (an empty path) the name stands alone.
  EXPECT_TRUE(NamesOf(screen, CDecorNameSets::kBack).empty());
  EXPECT_EQ(NamesOf(screen, CDecorNameSets::kChar), Names{"Hinata"});
  EXPECT_EQ(NamesOf(screen, CDecorNameSets::kFace), Names{"Face"});
  EXPECT_EQ(NamesOf(screen, CDecorNameSets::kSprite), Names{"Star"});

  // A second Create of the same name fails where the node is added.
  EXPECT_THROW(
      {
        screen.RunScript(CPath(kScriptPath), CScriptCommand("Again"));
        Frame(16);
      },
      CException_Abort);
  ASSERT_FALSE(Cascade().empty());
  EXPECT_EQ(Cascade().front().substr(0, 15), "Internal Error ");
}

TEST_F(ElementStatementsTest, AFaceThatNamesNoPictureAddsNothing) {
  PlainScreen& screen = Start("motion Main() { }\n");
  for (const char* picture : {"None", "Default"}) {
    CPoseElement face;
    face.name = "Face";
    face.id = "Kaede";  // no face classes
    face.picture = picture;
    face.place.z = MakeIntValue(400);
    CCreateFaceAction action(face);
    action.Execute(screen, *screen.GetRootNode());
    EXPECT_EQ(screen.GetRootNode()->FindByPath("Face"), nullptr) << picture;
  }
  EXPECT_TRUE(NamesOf(screen, CDecorNameSets::kFace).empty());
  EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
}  // namespace screentest

namespace advtest {
namespace {

// The adventure view runs the statements of its scripts with itself as the parent: the helper script's Main
// builds a sprite on the field.
class ViewElementStatementsTest : public AdventureViewTest {};

TEST_F(ViewElementStatementsTest, TheViewIsTheParentOfWhatItsScriptsCreate) {
  DataTree tree = SceneDataTree("");
  std::string& helper = tree["ZAZazadoz/Script/AdventureSub.txt"];
  const std::string face = "  CreateNode(name = \"Face\");\n";
  helper.insert(helper.find(face) + face.size(), "  CreateSprite(name = \"Space/Field/Lamp\", obj = \"Star\");\n");
  CAdventureView& view = Play(tree);
  Frame();
  ASSERT_NE(view.FindByPath("Space/Field/Lamp"), nullptr) << testing::PrintToString(Cascade());
  EXPECT_EQ(screen_->GetDecorNames().Get(CDecorNameSets::kSprite),
            std::set<std::string>{view.GetPath() + "/Space/Field/Lamp"});
}

}  // namespace
}  // namespace advtest
