// Effect nodes created by a stage's script: the node and its module, requests from the script, and waits that last
// while an effect animates.
#include "09-scene/node/CEffectNode.h"
#include "09-scene/node/TestBitmaps.h"
#include "09-scene/node/effect/CWaterEffect.h"
#include "StageTestSupport.h"

namespace {

using stagetest::StageTest;

// Creates effect nodes from scripts and then reads the nodes and their modules directly. The first
// test runs two waits side by side, one in Main and one in a thread: the still effect must release
// its wait while the animated one holds on. The second sends a request from the script and looks
// for its result in the water's height field.
TEST_F(StageTest, WaitsForAnEffectLastWhileItAnimates) {
  WriteScript(
      "int $still = 0;\n"
      "int $rain = 0;\n"
      "motion Main() {\n"
      "  CreateEffect(name = \"mono\", w = 100, h = 50, effect = @Monochrome());\n"
      "  CreateEffect(name = \"rain\", x = 10, w = 200, h = 150, effect = @Rain());\n"
      "  ThreadCreate(name = \"t\", call = @Rainy());\n"
      "  WaitDecor(to = \"mono\");\n"
      "  operate $still = 1;\n"
      "}\n"
      "motion Rainy() {\n"
      "  WaitDecor(to = \"rain\", action = \"Effect\");\n"
      "  operate $rain = 1;\n"
      "}\n");
  CStage& stage = Start("Main");
  Frame(stage, 16);
  auto* rain = dynamic_cast<CEffectNode*>(stage.GetRootNode()->FindByPath("rain"));
  ASSERT_NE(rain, nullptr);
  ASSERT_NE(rain->GetModule(), nullptr);
  EXPECT_EQ(rain->GetAreaWidth(), 200);
  EXPECT_DOUBLE_EQ(rain->GetPosX(), 10.0);
  for (int i = 0; i < 5; ++i) {
    Frame(stage, 16);
  }
  // Six frames of 16 ms have passed, 96 ms in all: enough for the wait on the still effect to end,
  // while the rain's wait must still hold.
  EXPECT_EQ(Variable(stage, "still").GetInt(), 1);
  EXPECT_EQ(Variable(stage, "rain").GetInt(), 0);
  EXPECT_TRUE(BoxTitles().empty());
}

TEST_F(StageTest, ScriptRequestsReachTheEffect) {
  const testbitmaps::Bytes picture = testbitmaps::Bitmap(64, 48, 0x336699);
  WritePack(temp_, "fx", {{"w.bmp", std::string(picture.begin(), picture.end())}});
  WriteScript(
      "motion Main() {\n"
      "  CreateEffect(name = \"w\", w = 64, h = 48, effect = @Water(image = \"..\\\\fx\\\\w.bmp\"));\n"
      "  Request(to = \"w\", order = @MakeWave(x = 8, y = 8, power = 3));\n"
      "}\n");
  CStage& stage = Start("Main");
  Frame(stage, 0);
  auto* node = dynamic_cast<CEffectNode*>(stage.GetRootNode()->FindByPath("w"));
  ASSERT_NE(node, nullptr);
  auto* water = dynamic_cast<CWaterEffect*>(node->GetModule());
  ASSERT_NE(water, nullptr);
  // Checked before the heights are indexed, because the index below relies on rows of 8 cells.
  ASSERT_EQ(water->GetColumns(), 8) << testing::PrintToString(BoxTitles());
  // 64 pixels over 8 columns make cells 8 pixels wide, so the wave at 8, 8 lands in column 1 of
  // row 1: 1 * 8 + 1 = 9. Heights carry 16 fraction bits, so power 3 is stored as 196608.
  EXPECT_EQ(water->GetHeights()[9], 3 << 16);
}

}  // namespace
