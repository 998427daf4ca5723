// Animation nodes: which frame shows at which clock, with loops, language levels, smooth timing, requests, the
// picture's placement around the origin and the wait answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "09-scene/node/CAnimationExNode.h"
#include "09-scene/node/CAnimationNode.h"
#include "09-scene/node/TestBitmaps.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

using testbitmaps::Bitmap;
using testbitmaps::Bytes;

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

template <class Node>
Node* AddStartedNode(CNodeBase& parent, const std::string& name, std::unique_ptr<Node> node) {
  Node* added = node.get();
  parent.AddChildByPath(name, std::move(node));
  added->Reset();
  added->Start();
  return added;
}

class AnimationNodeTest : public scenetest::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    GetImageCache().Clear();
    // Frame n is a picture (n + 1) pixels wide, so that the size tells which one shows.
    temp_.Write(
        "anim.dat",
        AsText(BuildTestPack(
            "anim.dat",
            {{"f0.bmp", Bitmap(1, 4, 0x100000)},
             {"f1.bmp", Bitmap(2, 4, 0x200000)},
             {"f2.bmp", Bitmap(3, 4, 0x300000)},
             {"f3.bmp", Bitmap(4, 4, 0x400000)},
             {"once.txt", Text("image \"o\", \"f3.bmp\", 1, 3\r\n"
                               "action Main, interval = 100 { image_serial \"f%d.bmp\", 0, 4 }\r\n"
                               "action Loop, interval = 100, repeat = true { image_serial \"f%d.bmp\", 0, 4 }\r\n"
                               "action Odd, fps = 30 { image_serial \"f%d.bmp\", 0, 4 }\r\n"
                               "action Flip { image \"o\", flip_h = true, flip_v = true }\r\n"
                               "action Empty { }\r\n")},
             {"bare.txt", Text("\"f0.bmp\", 0, 0 \"f1.bmp\", 0, 0 \"f2.bmp\", 1, 2")}})));
    root_.SetLanguageLevel(700);
    root_.Reset();
    root_.Start();
  }
  void TearDown() override {
    root_.RemoveAllChildren();
    root_.DeleteRemoved();
    GetAnimationDefCache().PurgeUnused();
    GetImageCache().Clear();
    GetPackTable().Clear();
    ResetProgramFolderForTest();
    BoxTest::TearDown();
  }

  CPath Definition(const std::string& name) const { return CPath(temp_.Engine() + "anim\\" + name); }

  CAnimationNode* Add(std::int32_t level, std::int32_t sync = CAnimationNode::kSyncNormal) {
    root_.SetLanguageLevel(level);
    auto node = std::make_unique<CAnimationNode>(0, 0, 0, Definition("once.txt"), 1, 0);
    node->SetSyncMode(sync);
    return AddStartedNode(root_, "a" + std::to_string(count_++), std::move(node));
  }

  // Advances the node's clock by ms and selects the frame as a draw would; the shown frame's picture width - 1.
  static int Step(CNodeBase& node, std::uint32_t ms) {
    node.Update(ms);
    node.Prepare(CTransform2D());
    std::int32_t w = 0;
    std::int32_t h = 0;
    static_cast<CImageNodeBase&>(node).GetImageSize(&w, &h);
    return w - 1;
  }

  TempFolder temp_;
  CNode root_{0, 0, 0};
  int count_ = 0;
};

TEST_F(AnimationNodeTest, FrameTablesOfPlainAndLoopingSequences) {
  // 100 ms x 4 frames: the frame shown after each step of the clock.
  struct Row {
    std::uint32_t step;
    int once;
    int loop;
  };
  const Row rows[] = {{0, 0, 0},  {99, 0, 0}, {1, 1, 1},  {199, 2, 2}, {1, 3, 3},
                      {99, 3, 3}, {1, 3, 0},  {50, 3, 0}, {250, 3, 3}, {100, 3, 0}};
  CAnimationNode* once = Add(700);
  CAnimationNode* loop = Add(700);
  loop->Request(CScriptCommand("Loop"));
  std::uint32_t clock = 0;
  for (const Row& row : rows) {
    clock += row.step;
    EXPECT_EQ(Step(*once, row.step), row.once) << "clock " << clock;
    EXPECT_EQ(Step(*loop, row.step), row.loop) << "clock " << clock;
  }
  EXPECT_TRUE(once->IsFinished());
  EXPECT_FALSE(loop->IsFinished());
}

TEST_F(AnimationNodeTest, LanguageLevelsChangeIntervalAndClock) {
  // fps 30: 33.33 ms frames at 700, whole 33 ms frames at 450; a clock of 99 is frame 2 or 3.
  CAnimationNode* v700 = Add(700);
  CAnimationNode* v450 = Add(450);
  v700->Request(CScriptCommand("Odd"));
  v450->Request(CScriptCommand("Odd"));
  EXPECT_EQ(Step(*v700, 99), 2);
  EXPECT_EQ(Step(*v450, 99), 3);

  // At half tempo, 550 counts the unscaled time, 700 the scaled.
  CAnimationNode* v550 = Add(550);
  CAnimationNode* slow700 = Add(700);
  v550->SetTempo(0.5);
  slow700->SetTempo(0.5);
  EXPECT_EQ(Step(*v550, 200), 2);
  EXPECT_EQ(Step(*slow700, 200), 1);
  EXPECT_EQ(v550->GetClock(), 200u);
  EXPECT_EQ(slow700->GetClock(), 100u);

  // A hidden node's clock stands still and it does not count as acting.
  v550->SetStarted(false, true);
  Step(*v550, 100);
  EXPECT_EQ(v550->GetClock(), 200u);
  EXPECT_FALSE(v550->IsActing(6));
}

TEST_F(AnimationNodeTest, SmoothTimingLeavesALongShownFrameEarly) {
  CAnimationNode* smooth = Add(700, CAnimationNode::kSyncSmooth);
  CAnimationNode* normal = Add(700);
  EXPECT_EQ(Step(*smooth, 100), 1);
  EXPECT_EQ(Step(*normal, 100), 1);
  // Clock 180: e = 100 / 4 + 80 = 105, g = trunc(1 + 1.8 - 0.5) = 2.
  EXPECT_EQ(Step(*smooth, 80), 2);
  EXPECT_EQ(Step(*normal, 80), 1);
  // Never back to an earlier frame.
  EXPECT_EQ(Step(*smooth, 20), 2);
}

TEST_F(AnimationNodeTest, RequestsRestartKnownActionsOnly) {
  CAnimationNode* node = Add(700);
  EXPECT_EQ(Step(*node, 250), 2);
  node->Request(CScriptCommand("Nothing"));
  EXPECT_EQ(Step(*node, 0), 2);
  EXPECT_EQ(node->GetActionName(), "Main");
  node->Request(CScriptCommand("Main"));
  EXPECT_EQ(node->GetClock(), 0u);
  EXPECT_EQ(Step(*node, 0), 0);
  // A clone starts over on "Main" with the settings.
  node->Request(CScriptCommand("Loop"));
  node->SetKeepInCache(false);
  auto clone = node->Clone();
  auto* copy = static_cast<CAnimationNode*>(clone.get());
  EXPECT_EQ(copy->GetActionName(), "Main");
  EXPECT_FALSE(copy->GetKeepInCache());
  EXPECT_EQ(copy->GetShownFrame(), -1);
  // An action without frames leaves the node finished and blank.
  node->Request(CScriptCommand("Empty"));
  EXPECT_EQ(Step(*node, 10), -1);
  EXPECT_TRUE(node->IsFinished());
}

TEST_F(AnimationNodeTest, FramesAreDrawnAroundTheirOriginMirroredByTheirFlips) {
  CAnimationNode* node = Add(700);
  node->Request(CScriptCommand("Flip"));
  Step(*node, 0);
  // Picture f3 (4 x 4) with origin (1, 3), mirrored both ways: the origin is at (4 - 1, 4 - 3).
  CRect draw;
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{-3, -1, 1, 3}));
  node->SetPosition(10, 10);
  node->Prepare(CTransform2D());
  CPixelBuffer target;
  target.CreateFilled(16, 16, 0xFF000000u);
  node->DrawSelf(target, CTransform2D(), CRect{0, 0, 16, 16}, 1);
  EXPECT_EQ(target.Row(9)[7] & 0xFFFFFFu, 0x400000u);
  EXPECT_EQ(target.Row(12)[10] & 0xFFFFFFu, 0x400000u);
  EXPECT_EQ(target.Row(13)[10] & 0xFFFFFFu, 0u);
  EXPECT_EQ(target.Row(10)[11] & 0xFFFFFFu, 0u);
  EXPECT_TRUE(node->HitTestSelf(7.5, 9.5, CTransform2D(), false));
  EXPECT_FALSE(node->HitTestSelf(11.5, 9.5, CTransform2D(), false));
  // The node has no size of its own.
  std::int32_t w = -1;
  std::int32_t h = -1;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(AnimationNodeTest, WaitAnswersFollowTheSequence) {
  CAnimationNode* once = Add(700);
  CAnimationNode* loop = Add(700);
  loop->Request(CScriptCommand("Loop"));
  Step(*once, 150);
  Step(*loop, 150);
  EXPECT_TRUE(once->IsActing(6));
  EXPECT_TRUE(once->IsActing(1));
  EXPECT_FALSE(once->IsActing(2));
  EXPECT_GE(once->GetRestActionTime(6), 250u);
  EXPECT_EQ(once->GetRestActionTime(2), 0u);
  EXPECT_EQ(loop->GetRestActionTime(6), 4294967295u);
  Step(*once, 250);
  EXPECT_FALSE(once->IsActing(6));
  EXPECT_EQ(once->GetRestActionTime(6), 0u);
  EXPECT_TRUE(loop->IsActing(6));
}

TEST_F(AnimationNodeTest, DefinitionIsSharedWhileNodesPlayIt) {
  CAnimationNode* a = Add(700);
  Add(700);
  EXPECT_EQ(GetAnimationDefCache().GetUseCount(Definition("once.txt")), 2);
  a->StopAllActions();
  EXPECT_EQ(GetAnimationDefCache().GetUseCount(Definition("once.txt")), 1);
  EXPECT_EQ(a->GetImage(), nullptr);
  root_.RemoveAllChildren();
  root_.DeleteRemoved();
  EXPECT_EQ(GetAnimationDefCache().GetUseCount(Definition("once.txt")), 0);
}

TEST_F(AnimationNodeTest, ExNodePlaysMainWithTheCommandsTiming) {
  root_.SetLanguageLevel(700);
  auto made = std::make_unique<CAnimationExNode>(0, 0, 0, Definition("bare.txt"), 16.5, true, false, 1, 0);
  CAnimationExNode* node = AddStartedNode(root_, "ex", std::move(made));
  EXPECT_EQ(Step(*node, 16), 0);
  EXPECT_EQ(Step(*node, 1), 1);
  EXPECT_TRUE(node->IsActing(6));
  EXPECT_EQ(node->GetRestActionTime(6), 49u - 17u);
  EXPECT_EQ(Step(*node, 100), 2);
  EXPECT_TRUE(node->IsFinished());
  EXPECT_FALSE(node->IsActing(6));
  // No mirroring; the origin of the bare list's third frame is (1, 2).
  CRect draw;
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{-1, -2, 2, 2}));

  auto looped = std::make_unique<CAnimationExNode>(0, 0, 0, Definition("bare.txt"), 10.0, true, true, 1, 0);
  CAnimationExNode* loop = AddStartedNode(root_, "loop", std::move(looped));
  EXPECT_EQ(Step(*loop, 35), 0);
  EXPECT_EQ(loop->GetRestActionTime(1), 4294967295u);
  // Unsteppable intervals keep the first frame.
  auto still = std::make_unique<CAnimationExNode>(0, 0, 0, Definition("bare.txt"), 0.0, true, true, 1, 0);
  EXPECT_EQ(Step(*AddStartedNode(root_, "still", std::move(still)), 500), 0);
}

}  // namespace
