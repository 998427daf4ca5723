// Buffer, snapshot and copy nodes: what they render, what they redraw, and their errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CCopyNode.h"
#include "09-scene/node/CMaskNode.h"
#include "09-scene/node/CSnapshotNode.h"
#include "09-scene/node/StageTreeTest.h"
#include "09-scene/node/TestBitmaps.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

using scenetest::AddStarted;

CColorNode* AddColor(CNodeBase& parent, const std::string& path, int x, int y, int w, int h, std::uint32_t colour,
                     int depth = 0) {
  CColorNode* node = AddStarted<CColorNode>(parent, path, x, y, depth, w, h, colour, 1);
  return node;
}

class LayerNodesTest : public scenetest::StageTreeTest<320, 240> {};

TEST_F(LayerNodesTest, LayerHoldsItsChildrenInsideTheirBounds) {
  auto* layer = AddStarted<CBufferNode>(root_, "layer", 20, 10, 0, 200, 200, std::uint8_t{0}, kBlack, 1);
  AddColor(*layer, "a", 10, 10, 40, 40, kRed);
  AddColor(*layer, "b", 100, 100, 20, 30, kBlue);
  Frame();
  ASSERT_NE(layer->GetClipRect(), nullptr);
  EXPECT_EQ(*layer->GetClipRect(), (CRect{10, 10, 120, 130}));
  // The children are drawn at the layer's place, nothing else of it.
  EXPECT_EQ(At(30, 20), kRed);
  EXPECT_EQ(At(69, 59), kRed);
  EXPECT_EQ(At(120, 110), kBlue);
  EXPECT_EQ(At(29, 19), kBlack);
  EXPECT_EQ(At(100, 100), kBlack);
  // Children of a layer are hit through it, the layer itself never.
  std::string path;
  EXPECT_TRUE(root_.PickNode(31, 21, CTransform2D(), false, path));
  EXPECT_EQ(path, "layer/a");
  path.clear();
  EXPECT_TRUE(root_.PickNode(100, 100, CTransform2D(), false, path));
  EXPECT_EQ(path, "~screen");
}

TEST_F(LayerNodesTest, MovingAChildRepaintsOnlyTheTilesItTouched) {
  auto* layer = AddStarted<CBufferNode>(root_, "layer", 0, 0, 0, 300, 200, std::uint8_t{0}, kBlack, 1);
  AddColor(*layer, "still", 150, 150, 40, 40, kBlue);
  CColorNode* mover = AddColor(*layer, "mover", 10, 10, 20, 20, kRed);
  Frame();
  mover->SetPosition(40, 10);
  root_.Prepare(CTransform2D());
  ASSERT_EQ(layer->GetRenderedRects().size(), 1u);
  EXPECT_EQ(layer->GetRenderedRects()[0], (CRect{10, 10, 60, 30}));
  Frame();
  EXPECT_EQ(At(15, 15), kBlack);
  EXPECT_EQ(At(45, 15), kRed);
  EXPECT_EQ(At(160, 160), kBlue);
  // The partial redraws show what a full draw shows.
  for (int step = 0; step < 6; ++step) {
    mover->SetPosition(40 + step * 37, 10 + step * 23);
    layer->SetPosition(step * 3, step);
    Frame();
  }
  ExpectScreenIsAFullDraw();
}

TEST_F(LayerNodesTest, AChangeAboveTheLayerLeavesItsChildrensOldAreasToIt) {
  // A fading parent re-marks its subtree every frame; the children of a layer still clear where they were.
  auto* band = AddStarted<CNode>(root_, "band", 0, 0, 0);
  auto* layer = AddStarted<CBufferNode>(*band, "layer", 0, 0, 0, 200, 120, std::uint8_t{0}, kBlack, 1);
  CColorNode* sun = AddColor(*layer, "sun", 0, 56, 64, 64, kRed);
  AddColor(*layer, "ground", 0, 96, 200, 24, kBlue);
  band->SetOpacity(0.0);
  Frame();
  for (int step = 1; step <= 8; ++step) {
    band->SetOpacity(step * 0.1);
    sun->SetPosition(step * 3, 56 - step * 2);
    Frame();
  }
  // Where the sun started and no longer is, the layer is clear again.
  const CPixelBuffer* surface = layer->GetImage();
  ASSERT_NE(surface, nullptr);
  for (int x = 0; x < 24; ++x) {
    ASSERT_EQ(surface->Row(70)[x] >> 24, 0u) << x;
  }
  EXPECT_EQ(surface->Row(70)[30], kRed);
}

TEST_F(LayerNodesTest, CanvasKeepsWhatItsChildrenPainted) {
  auto made = std::make_unique<CBufferNode>(0, 0, 0, 100, 50, std::uint8_t{0}, kWhite, 1);
  made->SetMode(CBufferNode::kModeNormal);
  CBufferNode* canvas = made.get();
  root_.AddChildByPath("canvas", std::move(made));
  canvas->Reset();
  canvas->Start();
  CColorNode* brush = AddColor(*canvas, "brush", 0, 0, 10, 10, kRed);
  Frame();
  brush->SetPosition(20, 0);
  Frame();
  // The old place keeps the red of the first frame: a trail.
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(25, 5), kRed);
  EXPECT_EQ(At(15, 5), kWhite);
}

TEST_F(LayerNodesTest, SnapshotCapturesTheStageOrSelectedChildren) {
  AddColor(root_, "bg", 0, 0, 320, 240, kBlue, -1);
  AddColor(root_, "a", 10, 10, 10, 10, kRed);
  AddColor(root_, "b", 30, 10, 10, 10, kWhite);
  auto* shot = AddStarted<CSnapshotNode>(root_, "shot", 0, 0, -2, 1, std::uint8_t{0});
  shot->Request(CScriptCommand("Snapshot"));
  ASSERT_NE(shot->GetImage(), nullptr);
  EXPECT_EQ(shot->GetImage()->GetWidth(), 800);
  EXPECT_EQ(shot->GetImage()->GetHeight(), 600);
  EXPECT_EQ(shot->GetImage()->Row(15)[15] | 0xFF000000u, kRed);
  EXPECT_EQ(shot->GetImage()->Row(100)[100] | 0xFF000000u, kBlue);
  const CPixelBuffer* first = shot->GetImage();
  shot->Request(CScriptCommand("Snapshot"));
  EXPECT_EQ(shot->GetImage(), first);

  CScriptCommand select("Snapshot");
  select.AddString("select", "a, b");
  select.AddInt("x", 5);
  select.AddInt("y", 5);
  select.AddInt("w", 40);
  select.AddInt("h", 20);
  shot->Request(select);
  const CPixelBuffer* picture = shot->GetImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 40);
  EXPECT_EQ(picture->Row(10)[10] | 0xFF000000u, kRed);
  EXPECT_EQ(picture->Row(10)[30], kWhite);
  EXPECT_EQ(picture->Row(1)[1], 0u);  // the background was not selected

  // An empty area captures nothing; other requests are ignored.
  CScriptCommand empty("Snapshot");
  empty.AddInt("w", 0);
  shot->Request(empty);
  EXPECT_EQ(shot->GetImage(), nullptr);
  shot->Request(CScriptCommand("Other"));
  EXPECT_EQ(shot->GetImage(), nullptr);

  CScriptCommand missing("Snapshot");
  missing.AddString("target", "nobody");
  ExpectInternalError([&] { shot->Request(missing); }, 20093, 245);
  CScriptCommand wrongKind("Snapshot");
  wrongKind.AddInt("target", 3);
  ExpectInternalError([&] { shot->Request(wrongKind); }, 20093, 262);
}

TEST_F(LayerNodesTest, CopyShowsItsTargetAtItsOwnPlace) {
  auto* group = AddStarted<CNode>(root_, "group", 100, 100, 0);
  group->SetOpacity(0.5);
  CColorNode* target = AddColor(*group, "target", 5, 5, 10, 10, kWhite);
  target->SetOpacity(0.8);
  auto* copy = AddStarted<CCopyNode>(root_, "copy", 0, 0, 0, std::string("group/target"));
  copy->SetPosition(50, 60);
  copy->SetOpacity(0.5);
  ASSERT_EQ(copy->GetTarget(), target);
  Frame();
  // 0.5 (copy) x 0.8 (target), the target's parent not counted.
  EXPECT_NEAR(screen_.Row(65)[55] & 0xFFu, 102, 1);
  EXPECT_NEAR(screen_.Row(60)[50] & 0xFFu, 102, 1);
  EXPECT_NEAR(screen_.Row(105)[105] & 0xFFu, 102, 1);  // 0.5 x 0.8 at the original place too
  EXPECT_TRUE(copy->HitTest(52, 62, CTransform2D(), false));
  EXPECT_FALSE(copy->HitTest(49, 62, CTransform2D(), false));
  // A change of the target's picture shows in the same frame; moving the target does not move the copy.
  target->SetColor(kRed);
  target->SetPosition(0, 0);
  Frame();
  EXPECT_NEAR((screen_.Row(61)[51] >> 16) & 0xFFu, 102, 1);
  EXPECT_EQ(screen_.Row(61)[51] & 0xFFu, 0u);

  // A destroyed target leaves the copy with its own children only.
  AddColor(*copy, "own", 0, 0, 4, 4, kBlue);
  group->DeleteByPath("target");
  root_.PurgeRemoved();
  EXPECT_EQ(copy->GetTarget(), nullptr);
  Frame();
  const CPixelBuffer full = FullDraw();
  EXPECT_EQ(At(52, 62), full.Row(62)[52] | 0xFF000000u);
  EXPECT_EQ(At(55, 65), kBlack);
}

TEST_F(LayerNodesTest, CopyRefusesMissingTargetsAndItsOwnAncestors) {
  auto* group = AddStarted<CNode>(root_, "group", 0, 0, 0);
  ExpectInternalError([&] { AddStarted<CCopyNode>(root_, "c1", 0, 0, 0, std::string("nobody")); }, 20031, 53);
  ExpectInternalError([&] { AddStarted<CCopyNode>(*group, "c2", 0, 0, 0, std::string("group")); }, 20031, 58);
  ExpectInternalError([&] { AddStarted<CCopyNode>(*group, "c3", 0, 0, 0, std::string("group/c3")); }, 20031, 58);
  // Through another copy: c5 shows the group, which holds c4, which shows c5's parent.
  auto* other = AddStarted<CNode>(root_, "other", 0, 0, 0);
  AddStarted<CCopyNode>(*group, "c4", 0, 0, 0, std::string("other"));
  ExpectInternalError([&] { AddStarted<CCopyNode>(*other, "c5", 0, 0, 0, std::string("group")); }, 20031, 58);
}

// Grey levels in the blue channel: the left half 128, the right half 40.
std::vector<std::uint8_t> MaskBitmap(int width, int height) {
  return testbitmaps::Bitmap24(width, height, [width](int x, int) { return x < width / 2 ? 128u : 40u; });
}

class MaskNodeTest : public LayerNodesTest {
 protected:
  void SetUp() override {
    LayerNodesTest::SetUp();
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    GetImageCache().Clear();
    temp_.Write("mask.dat", AsText(BuildTestPack("mask.dat", {{"half.bmp", MaskBitmap(40, 20)}})));
  }
  void TearDown() override {
    LayerNodesTest::TearDown();
    GetImageCache().Clear();
    GetPackTable().Clear();
    ResetProgramFolderForTest();
  }
  TempFolder temp_;
};

TEST_F(MaskNodeTest, GreyMaskSetsTheAlphaOfWhatIsRendered) {
  auto* mask =
      AddStarted<CMaskNode>(root_, "mask", 0, 0, 0, CPath(temp_.Engine() + "mask\\half.bmp"), 1, std::uint8_t{0});
  AddColor(*mask, "fill", 0, 0, 40, 20, kWhite);
  Frame();
  const CPixelBuffer* picture = mask->GetImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 40);
  // ((255 + 1) x 128) >> 8 = 128 on the left, 40 on the right.
  EXPECT_EQ(picture->Row(5)[5] >> 24, 128u);
  EXPECT_EQ(picture->Row(5)[30] >> 24, 40u);
  EXPECT_NEAR(At(5, 5) & 0xFFu, 128, 1);
  // Clicks pass only where the mask lets more than 64 through.
  std::string path;
  EXPECT_TRUE(root_.PickNode(5, 5, CTransform2D(), false, path));
  EXPECT_EQ(path, "mask/fill");
  path.clear();
  EXPECT_TRUE(root_.PickNode(30, 5, CTransform2D(), false, path));
  EXPECT_EQ(path, "~screen");
  // Mirrored, the mask's left half shows on the right, and clicks pass there.
  mask->SetFlipH(true);
  Frame();
  EXPECT_NEAR(At(30, 5) & 0xFFu, 128, 1);
  path.clear();
  EXPECT_TRUE(root_.PickNode(30, 5, CTransform2D(), false, path));
  EXPECT_EQ(path, "mask/fill");
  path.clear();
  EXPECT_TRUE(root_.PickNode(5, 5, CTransform2D(), false, path));
  EXPECT_EQ(path, "~screen");
}

}  // namespace
