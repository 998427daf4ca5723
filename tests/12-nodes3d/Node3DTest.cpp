// The 3D node base and the 3D stage: attachment, the vectors before and after it, the 3D channels, sort groups,
// opacity, projection, picking and hit modes.
#include <cmath>

#include "10-action/motion3d/Motion3DActions.h"
#include "12-nodes3d/C3DColor.h"
#include "tests/12-nodes3d/Stage3DTest.h"

namespace {

using render3d_test::Stage3DTest;

constexpr std::uint32_t kRed = 0xFFFF0000u;

std::unique_ptr<C3DColor> Square(double x, double y, float size = 1.0f) {
  auto square = std::make_unique<C3DColor>(size, size, kRed, kDrawModeDefault, 1);
  square->SetPosition(CVector3(x, y, 0.0));
  square->Set3DHitMode(C3DNodeSide::kHit3DNormal);
  return square;
}

template <class T>
std::unique_ptr<T> CloneOf(const T& node) {
  return std::unique_ptr<T>(static_cast<T*>(node.Clone().release()));
}

TEST_F(Stage3DTest, VectorsSetBeforeTheAttachmentReachTheFrameAndStayTheNodesOwn) {
  auto prototype = std::make_unique<C3DNode>();
  prototype->SetPosition(CVector3(1.0, 2.0, 3.0));
  prototype->SetScale(CVector3(2.0, 2.0, 2.0));
  C3DNode* node = Add("n", CloneOf(*prototype));
  ASSERT_NE(node->GetFrame(), nullptr);
  EXPECT_EQ(node->GetFrame()->position, CVector3(1.0, 2.0, 3.0));
  EXPECT_EQ(node->GetFrame()->scale, CVector3(2.0, 2.0, 2.0));
  EXPECT_TRUE(node->GetFrame()->visible);
  EXPECT_EQ(node->GetFrame()->GetParent(), &stage_->GetRenderer().GetRootFrame());

  node->SetPosition(CVector3(5.0, 0.0, 0.0));
  EXPECT_EQ(node->GetPosition(), CVector3(5.0, 0.0, 0.0));
  EXPECT_TRUE(stage_->IsChanged());
  // The clone starts from the values the node had before it was attached.
  std::unique_ptr<C3DNode> copy = CloneOf(*node);
  EXPECT_EQ(copy->GetFrame(), nullptr);
  EXPECT_EQ(copy->GetPosition(), CVector3(1.0, 2.0, 3.0));

  // Hidden, the frame is not drawn; finalised, it leaves the tree and a new reset makes another.
  node->SetStarted(false, false);
  node->UpdateActive(true);
  EXPECT_FALSE(node->GetFrame()->visible);
  node->Finalize();
  EXPECT_EQ(node->GetFrame(), nullptr);
  EXPECT_TRUE(stage_->GetRenderer().GetRootFrame().GetChildren().empty());
}

TEST_F(Stage3DTest, FramesHangBelowTheNearest3DParentOrTheRoot) {
  C3DNode* group = AddGroup("g");
  C3DNode* child = AddGroup("g/c");
  EXPECT_EQ(child->GetFrame()->GetParent(), group->GetFrame());
  // A 2D node between them: the frame goes to the renderer's root.
  stage_->AddChildByPath("plain", std::make_unique<CNode>(0, 0, 0));
  C3DNode* below = AddGroup("plain/n");
  EXPECT_EQ(below->GetFrame()->GetParent(), &stage_->GetRenderer().GetRootFrame());

  ExpectInternalError([this] { scenetest::AddStarted<C3DNode>(root_, "outside"); }, 20133, 85);
}

TEST_F(Stage3DTest, SortedNodesJoinTheGroupOfTheirContainer) {
  auto parent = std::make_unique<C3DNode>();
  parent->SetSortFlag(true);
  parent->SetSortKey(4);
  C3DNode* group = Add("p", std::move(parent));
  C3DFrame& root = stage_->GetRenderer().GetRootFrame();
  EXPECT_EQ(group->GetFrame()->sortGroup, &root);
  EXPECT_EQ(group->GetFrame()->sortPath, (std::vector<std::int32_t>{0, 4}));

  auto sorted = std::make_unique<C3DNode>();
  sorted->SetSortFlag(true);
  sorted->SetSortKey(7);
  C3DNode* child = Add("p/c", std::move(sorted));
  EXPECT_EQ(child->GetFrame()->sortGroup, &root);
  EXPECT_EQ(child->GetFrame()->sortPath, (std::vector<std::int32_t>{0, 4, 7}));
  // Without the flag, a node inside a group still joins it.
  C3DNode* plain = AddGroup("p/d");
  EXPECT_EQ(plain->GetFrame()->sortGroup, &root);
  child->SetSortKey(9);
  EXPECT_EQ(child->GetFrame()->sortPath.back(), 9);
  EXPECT_EQ(child->GetSortKey(), 9);
}

TEST_F(Stage3DTest, ThreeDChannelsReplaceTheirOwnActionsAndRunBesideEachOther) {
  C3DNode* node = AddGroup("n");
  host_.events.clear();
  CMove3DAction first(100, MakeIntValue(10), MakeStringValue("Intact"), MakeStringValue("Intact"), false, nullptr);
  node->AddAction(&first);
  Step(50);
  EXPECT_DOUBLE_EQ(node->GetPosition().x, 5.0);
  CRotate3DAction turn(false, 200, 90.0, 0.0, 0.0, nullptr);
  node->AddAction(&turn);
  CMove3DAction second(100, MakeIntValue(-5), MakeStringValue("Intact"), MakeStringValue("Intact"), false, nullptr);
  node->AddAction(&second);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"finished n 2"}));
  EXPECT_TRUE(node->IsActing(kChannelMove));
  EXPECT_TRUE(node->IsActing(kChannelRotate));
  EXPECT_FALSE(node->IsActing(kChannelZoom));
  EXPECT_EQ(node->GetRestActionTime(kChannelAll), 200u);
  Step(100);
  EXPECT_DOUBLE_EQ(node->GetPosition().x, -5.0);
  EXPECT_FALSE(node->IsActing(kChannelMove));
  EXPECT_TRUE(node->IsActingTree(kChannelAll, false));

  // An action over at its first step leaves the channel empty at once.
  CZoom3DAction instant(0, nullptr, 2.0, 3.0, 4.0, false);
  node->AddAction(&instant);
  EXPECT_EQ(node->GetScale(), CVector3(2.0, 3.0, 4.0));
  EXPECT_FALSE(node->IsActing(kChannelZoom));
}

TEST_F(Stage3DTest, TheTwoDOpacityReachesTheMeshInStepsRoundedHalfUp) {
  C3DColor* square = Add("sq", Square(0.0, 0.0));
  square->SetOpacity(0.5);
  Step();
  EXPECT_EQ(MeshOf(*square).opacity, 128);
  stage_->SetOpacity(0.2);
  Step();
  EXPECT_EQ(MeshOf(*square).opacity, 26);  // 25.5 rounds up
  // An opacity that is no number hides the mesh.
  stage_->SetOpacity(std::nan(""));
  Step();
  EXPECT_EQ(MeshOf(*square).opacity, 0);
}

TEST_F(Stage3DTest, AnEmptyStageDrawsAndHitsNothing) {
  const CPixelBuffer screen = Step();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(screen.Row(y)[x], 0xFF000000u);
    }
  }
  EXPECT_FALSE(stage_->HitTestSelf(100.0, 50.0, CTransform2D(), false));
  CRect draw;
  stage_->GetDrawRect(&draw);
  EXPECT_TRUE(draw.IsEmpty());
}

TEST_F(Stage3DTest, TheDefaultCameraLooksAtTheOriginWithTheStagesAspect) {
  // 90 degrees over 100 pixels at distance 1: a unit square is 50 pixels wide on the 2:1 stage.
  C3DColor* square = Add("sq", Square(0.0, 0.0));
  const CPixelBuffer screen = Step();
  const CRectF& area = MeshOf(*square).screenRect;
  EXPECT_NEAR(area.right - area.left, 50.0, 1e-6);
  // The renderer's viewport spans one row more than the stage's height.
  EXPECT_NEAR(area.bottom - area.top, 51.0, 1e-6);
  EXPECT_EQ(screen.Row(50)[100] | 0xFF000000u, kRed);
  EXPECT_EQ(screen.Row(5)[5], 0xFF000000u);
  CRect draw;
  stage_->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{74, 23, 126, 77}));

  // A camera child moved back by a Move3D halves the square on the next frame.
  C3DNode* camera = AddGroup("Camera");
  CMove3DAction back(0, MakeIntValue(0), MakeIntValue(0), MakeFloatValue(-2.0), false, nullptr);
  camera->AddAction(&back);
  Step();
  EXPECT_NEAR(MeshOf(*square).screenRect.right - MeshOf(*square).screenRect.left, 25.0, 1e-6);
  EXPECT_EQ(stage_->GetCameraPosition(), CVector3(0.0, 0.0, -2.0));
}

TEST_F(Stage3DTest, PicksNameTheNodeUnderThePointAndHitModesDiffer) {
  Add("left", Square(-1.0, 0.0, 0.5f));
  AddGroup("group");
  Add("group/right", Square(1.0, 0.0, 0.5f));
  Step();
  std::string path;
  EXPECT_TRUE(stage_->PickNode(150.0, 50.0, CTransform2D(), false, path));
  EXPECT_EQ(path, "group/right");
  EXPECT_TRUE(root_.PickNode(50.0, 50.0, CTransform2D(), false, path));
  EXPECT_EQ(path, "stage/left");
  EXPECT_FALSE(stage_->PickNode(100.0, 50.0, CTransform2D(), false, path));

  // Between the squares: inside the projected rectangle, on no face.
  EXPECT_FALSE(stage_->HitTestSelf(100.0, 50.0, CTransform2D(), false));
  stage_->SetHitMode(CNodeBase::kHitRect);
  EXPECT_TRUE(stage_->HitTestSelf(100.0, 50.0, CTransform2D(), false));
  EXPECT_FALSE(stage_->HitTestSelf(100.0, 5.0, CTransform2D(), false));
  stage_->SetHitMode(CNodeBase::kHitNone);
  EXPECT_FALSE(stage_->HitTestSelf(150.0, 50.0, CTransform2D(), false));
  EXPECT_TRUE(stage_->HitTestSelf(150.0, 50.0, CTransform2D(), true));
}

TEST_F(Stage3DTest, AStageMovedInTwoDCarriesItsViewportAlong) {
  C3DColor* square = Add("sq", Square(0.0, 0.0));
  stage_->SetPosition(30.0, 10.0);
  Step();
  const CRectF& area = MeshOf(*square).screenRect;
  EXPECT_NEAR((area.left + area.right) / 2.0, 130.0, 1e-6);
  EXPECT_NEAR((area.top + area.bottom) / 2.0, 60.5, 1e-6);
  // In the stage's own coordinates the area is where it was.
  CRect draw;
  stage_->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{74, 23, 126, 77}));
}

}  // namespace
