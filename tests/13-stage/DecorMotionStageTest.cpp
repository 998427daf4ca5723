// Decor motion commands run by a stage: a node moved, faded, turned and shown from a script, read at chosen
// milliseconds, and a script waiting for a motion to end.
#include "10-action/lifecycle/NodeTreeActions.h"
#include "StageTestSupport.h"

namespace {

using stagetest::StageTest;

// Puts a create statement for the node in place of the label's first Delete (the create commands live elsewhere).
void CreateInPlaceOfDelete(CCompiledBlock& label, const std::string& name, std::unique_ptr<CNodeBase> node) {
  const auto& statements = label.GetStatements();
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (statements[i]->GetAction()->GetTypeCode() == kActionDelete) {
      label.ReplaceAction(static_cast<int>(i), std::make_unique<CCreateAction>(name, std::move(node)));
      return;
    }
  }
  ADD_FAILURE() << "no Delete statement";
}

TEST_F(StageTest, ScriptedMotionsReachTheirValuesAtTheirTimes) {
  WriteScript(
      "int $moved = 0;\n"
      "motion Main() {\n"
      "  Delete(to = \"box\");\n"
      "  Move(to = \"box\", x = \"OutRight\", y = 100, time = 100);\n"
      "  Opaque(to = \"box\", alpha = 50%, relative = true, time = 100);\n"
      "  Rotate(to = \"box\", angle = 25%, time = 200);\n"
      "  Zoom(to = \"box\", sx = 40, sy = 50%, time = 100);\n"
      "  WaitDecor(to = \"box\", action = \"Move\");\n"
      "  operate $moved = 1;\n"
      "  Exit(to = \"box\", effect = \"Fade\", time = 100);\n"
      "}\n");
  std::unique_ptr<CStage> made = Make("Main");
  auto box = std::make_unique<scenetest::Box>(0, 0, 0, 20, 10);
  box->SetOpacity(0.8);
  CreateInPlaceOfDelete(Label(*made, "Main"), "box", std::move(box));
  CStage& stage = Start(std::move(made));
  CNodeBase* node = stage.GetRootNode()->FindByPath("box");
  ASSERT_NE(node, nullptr);
  Frame(stage, 50);
  EXPECT_DOUBLE_EQ(node->GetPosX(), 400.0);
  EXPECT_DOUBLE_EQ(node->GetPosY(), 50.0);
  EXPECT_DOUBLE_EQ(node->GetOpacity(), 1.0);  // 0.8 + 0.25, held
  EXPECT_DOUBLE_EQ(node->GetAngle(), 22.5);
  EXPECT_DOUBLE_EQ(node->GetScaleX(), 1.5);
  EXPECT_DOUBLE_EQ(node->GetScaleY(), 0.75);
  EXPECT_EQ(Variable(stage, "moved").GetInt(), 0);
  Frame(stage, 50);
  EXPECT_EQ(node->GetPosX(), 800.0);
  EXPECT_EQ(node->GetPosY(), 100.0);
  EXPECT_EQ(Variable(stage, "moved").GetInt(), 1);
  // The Exit started in the same frame; at half its time the node shows at half opacity.
  Frame(stage, 50);
  EXPECT_TRUE(node->IsEffectTransformOn());
  EXPECT_DOUBLE_EQ(node->GetEffectTransform().opacity, 0.5);
  EXPECT_EQ(node->GetAngle(), 67.5);
  Frame(stage, 50);
  EXPECT_FALSE(node->IsStarted());
  EXPECT_TRUE(BoxTitles().empty());
}

}  // namespace
