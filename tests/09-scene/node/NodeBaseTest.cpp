#include <gtest/gtest.h>

#include <cmath>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;
using scenetest::Host;

class NodeBaseTest : public scenetest::BoxTest {
 protected:
  NodeBaseTest() { root_.Reset(); }
  void SetUp() override {
    BoxTest::SetUp();
    root_.Start();
  }

  // Declared before the tree: running actions write into it until the tree is gone.
  std::vector<std::string> log_;
  Box root_{0, 0, 0, 800, 600};
};

// A node that was drawn through the matrix: where the content point lands.
std::pair<double, double> Map(const CTransform2D& m, double x, double y) {
  m.TransformPoint(x, y);
  return {x, y};
}

TEST_F(NodeBaseTest, SettersClampCompareAndMirrorByLanguageLevel) {
  Box* node = AddStarted(root_, "n");
  node->SetScale(-1.0, 1.0);
  EXPECT_EQ(node->GetScaleX(), -1.0);  // level 700 mirrors
  node->SetLanguageLevel(400);
  node->SetScale(-2.0, -0.5);
  EXPECT_EQ(node->GetScaleX(), 0.0);
  EXPECT_EQ(node->GetScaleY(), 0.0);

  node->SetOpacity(1.5);
  EXPECT_EQ(node->GetOpacity(), 1.0);
  node->SetOpacity(-0.2);
  EXPECT_EQ(node->GetOpacity(), 0.0);

  // An unchanged value asks for nothing: the node stays clean.
  root_.ClearDirty();
  node->SetOpacity(0.0);
  node->SetPosition(0.0, 0.0);
  node->SetAngle(0.0);
  node->SetOrigin(0.0, 0.0);
  EXPECT_FALSE(node->IsChanged());
  node->SetAngle(30.0);
  EXPECT_TRUE(node->IsChanged());
  EXPECT_TRUE(node->IsTransformChanged());
}

TEST_F(NodeBaseTest, ContentAndLocalMatrices) {
  Box* node = AddStarted(root_, "n", 100, 50);
  node->SetOrigin(10.0, 20.0);
  node->SetScale(2.0, 2.0);
  CTransform2D content;
  node->ComputeContentMatrix(content);
  // The origin lands on the position; scaling turns about it.
  EXPECT_EQ(Map(content, 10.0, 20.0), std::make_pair(100.0, 50.0));
  EXPECT_EQ(Map(content, 11.0, 20.0), std::make_pair(102.0, 50.0));
  CTransform2D local;
  node->ComputeLocalMatrix(local);
  EXPECT_EQ(Map(local, 1.0, 0.0), std::make_pair(102.0, 50.0));
  node->SetPropagation(true, true, false, true);
  node->ComputeLocalMatrix(local);
  EXPECT_TRUE(local.translationOnly);
  EXPECT_EQ(Map(local, 1.0, 0.0), std::make_pair(1.0, 0.0));

  double x = 0.0;
  double y = 0.0;
  node->SetPropagation(true, true, true, true);
  Box* child = AddStarted(*node, "c", 3, 4);
  child->ToGlobal(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(106.0, 58.0));
}

TEST_F(NodeBaseTest, SetOriginMovesTheChildrenOnlyWithTheFirstPropagationFlag) {
  for (bool propagate : {true, false}) {
    Box parent;
    parent.Reset();
    Box* child = AddStarted(parent, "c", 5, 5);
    parent.SetPropagation(propagate, true, true, true);
    parent.SetOrigin(10.0, 0.0);
    EXPECT_EQ(child->GetPosX(), propagate ? -5.0 : 5.0);
    EXPECT_EQ(parent.GetOriginTranslationX(), -10.0);
    EXPECT_TRUE(parent.IsOriginOn());
  }
}

TEST_F(NodeBaseTest, TempoScalesTheNodesTimeWithTheCarriedFraction) {
  Box* parent = AddStarted(root_, "p");
  Box* node = AddStarted(*parent, "n");

  node->SetTempo(0.5);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(node->ScaleElapsed(16), 8u);
  }
  node->SetTempo(0.3);
  std::uint32_t sum = 0;
  for (int frame = 1; frame <= 50; ++frame) {
    const std::uint32_t step = node->ScaleElapsed(16);
    EXPECT_TRUE(step == 4 || step == 5) << step;
    sum += step;
    EXPECT_LE(std::fabs(sum - 4.8 * frame), 1.0);
  }

  // Not following the tempo: the time the parent hands down (already scaled by 2) turns back into real time.
  parent->SetTempo(2.0);
  node->SetFollowTempo(false);
  const std::pair<double, std::uint32_t> unfollowed[] = {{1.0, 16}, {0.5, 16}, {0.0, 0}};
  for (const auto& [tempo, expected] : unfollowed) {
    node->SetTempo(tempo);
    EXPECT_EQ(node->ScaleElapsed(32), expected) << tempo;
  }
  double global = 1.0;
  node->SetTempo(3.0);
  node->GetGlobalTempo(global);
  EXPECT_EQ(global, 3.0);  // not followed: the parent's factor stays out
  EXPECT_EQ(node->GetGlobalTempo(), 6.0);

  // A negative tempo freezes instead of wrapping.
  node->SetFollowTempo(true);
  node->SetTempo(-1.0);
  EXPECT_EQ(node->ScaleElapsed(16), 0u);
}

TEST_F(NodeBaseTest, OwnerHostOverrideReplacesTheTempo) {
  Host host;
  root_.SetOwner(&host);
  Box* node = AddStarted(root_, "n");
  node->SetTempo(3.0);
  host.overrideElapsed = 0;
  EXPECT_EQ(node->ScaleElapsed(16), 0u);
  host.overrideElapsed = -1;
  EXPECT_EQ(node->ScaleElapsed(16), 48u);
}

TEST_F(NodeBaseTest, VisibilityFollowsActivationAndGlobalOpacity) {
  Box* parent = AddStarted(root_, "p");
  Box* node = AddStarted(*parent, "n");
  EXPECT_TRUE(node->IsGloballyVisible());
  parent->SetOpacity(0.0);
  EXPECT_FALSE(node->IsGloballyVisible());
  parent->SetOpacity(1.0);
  parent->SetStarted(false, false);
  EXPECT_FALSE(node->IsActive());
  EXPECT_FALSE(node->IsGloballyVisible());
  parent->SetStarted(true, false);
  EXPECT_TRUE(node->IsGloballyVisible());
}

TEST_F(NodeBaseTest, StartRunsTheHooksOnceAndSetStartedWithout) {
  Box* node = AddStarted(root_, "n");
  node->Start();
  EXPECT_EQ(node->hooks, (std::vector<std::string>{"start", "enter", "entered"}));
  node->hooks.clear();
  Box* child = AddStarted(*node, "c");
  child->hooks.clear();
  node->SetStarted(false, true);
  EXPECT_EQ(node->hooks, std::vector<std::string>{"stop"});
  EXPECT_EQ(child->hooks, std::vector<std::string>{"stop"});
  EXPECT_FALSE(child->IsActive());
  node->SetStarted(true, true);
  EXPECT_EQ(child->hooks, (std::vector<std::string>{"stop", "start"}));
  EXPECT_TRUE(child->IsActive());
}

TEST_F(NodeBaseTest, HitTestsAndPicksTheTopmostDescendant) {
  Box* a = AddStarted(root_, "a", 10, 10, 1, 100, 100);
  Box* b = AddStarted(*a, "b", 5, 5, 0, 20, 20);
  AddStarted(root_, "low", 0, 0, 0, 50, 50);
  const CTransform2D identity;
  const struct {
    double x, y;
    bool hit;
    const char* path;
  } picks[] = {
      {16, 16, true, "a/b"},  // the grandchild over its parent
      {60, 60, true, "a"},    // a's own shape
      {5, 5, true, "low"},    // only the lower sibling there
      {30, 30, true, "a/b"},  // b is over low and a
      {700, 500, true, ""},   // the root itself
      {900, 900, false, ""},
  };
  for (const auto& pick : picks) {
    std::string path;
    EXPECT_EQ(root_.PickNode(pick.x, pick.y, identity, false, path), pick.hit) << pick.x;
    EXPECT_EQ(path, pick.path) << pick.x;
  }

  // Hit mode None hides the whole subtree unless the test is forced.
  a->SetHitMode(CNodeBase::kHitNone);
  EXPECT_FALSE(a->HitTest(16, 16, identity, false));
  EXPECT_TRUE(a->HitTest(16, 16, identity, true));
  std::string path;
  EXPECT_TRUE(root_.PickNode(16, 16, identity, false, path));
  EXPECT_EQ(path, "low");
  // Inactive nodes take no hits.
  b->SetStarted(false, false);
  EXPECT_FALSE(b->HitTest(16, 16, CTransform2D(), true));
}

TEST_F(NodeBaseTest, DrawPaintsActiveNodesOnly) {
  Box* shown = AddStarted(root_, "shown");
  auto hiddenNode = std::make_unique<Box>();
  Box* hidden = hiddenNode.get();
  root_.AddChildByPath("hidden", std::move(hiddenNode));
  hidden->Reset();
  Box* below = AddStarted(*hidden, "below");
  CPixelBuffer target;
  root_.Draw(target, CTransform2D(), CRect{0, 0, 800, 600}, 0);
  EXPECT_TRUE(root_.drawn);
  EXPECT_TRUE(shown->drawn);
  EXPECT_FALSE(hidden->drawn);
  EXPECT_FALSE(below->drawn);
}

TEST_F(NodeBaseTest, HostLinksResetAndRelativeNodes) {
  Host stage;
  Host owner;
  stage.root = &root_;
  auto tree = std::make_unique<Box>();
  Box* node = tree.get();
  Box* prototypeChild = AddStarted(*node, "c");
  node->SetOwner(&owner);
  node->SetNearestHost(&owner);
  node->SetStage(&stage);
  EXPECT_EQ(prototypeChild->GetOwnerHost(), &owner);
  EXPECT_EQ(prototypeChild->GetStage(), &stage);
  owner.root = node;

  EXPECT_EQ(node->GetRelative(CNodeBase::kRelativeSelf), node);
  EXPECT_EQ(node->GetRelative(CNodeBase::kRelativeNearestHost), node);
  EXPECT_EQ(node->GetRelative(CNodeBase::kRelativeOwnerHost), node);
  EXPECT_EQ(node->GetRelative(CNodeBase::kRelativeStageRoot), &root_);
  node->SetStage(nullptr);
  EXPECT_EQ(node->GetRelative(CNodeBase::kRelativeStageRoot), nullptr);  // no stage: no root
  ExpectInternalError([&] { node->GetRelative(5); }, 20033, 807);

  node->Reset();
  EXPECT_EQ(owner.events, std::vector<std::string>{"register "});
}

class Watcher final : public INodeListener {
 public:
  void OnNodeChanged(CNodeBase*) override { ++changed; }
  void OnNodeDestroyed(CNodeBase* node) override {
    ++destroyed;
    node->RemoveListener(this);
    if (alsoRemove != nullptr) {
      node->RemoveListener(alsoRemove);
    }
  }
  int changed = 0;
  int destroyed = 0;
  INodeListener* alsoRemove = nullptr;
};

TEST_F(NodeBaseTest, FinalizeTellsListenersUnregistersAndRefusesProtectedNodes) {
  Host owner;
  root_.SetOwner(&owner);
  Box* node = AddStarted(root_, "n");
  Watcher first;
  Watcher second;
  first.alsoRemove = &second;  // a listener may take others out while it is told
  node->AddListener(&first);
  node->AddListener(&second);
  node->NotifyListeners();
  EXPECT_EQ(first.changed, 1);
  node->SetTracked(true);
  node->SetProtected(true);
  ExpectInternalError([&] { node->Finalize(); }, 20033, 155);
  EXPECT_EQ(first.destroyed, 1);
  EXPECT_EQ(second.destroyed, 0);
  EXPECT_EQ(node->GetListenerCount(), 0u);
  EXPECT_EQ(owner.events.back(), "unregister n");
}

// A finalisation that an error ends deep in the tree (a refused recursion) still drops the children of every level
// the error passes, so that the tree does not wait whole for the teardown, which walks it again at every level.
TEST_F(NodeBaseTest, AFinalisationThatAnErrorEndsStillDropsTheChildren) {
  Box* a = AddStarted(root_, "a");
  Box* b = AddStarted(*a, "b");
  AddStarted(*b, "c")->SetProtected(true);
  ExpectInternalError([&] { a->Finalize(); }, 20033, 155);
  EXPECT_FALSE(a->HasChildren());
  EXPECT_FALSE(b->HasChildren());
  EXPECT_EQ(a->GetRemovedCount(), 1u);
  EXPECT_EQ(b->GetRemovedCount(), 1u);
}

TEST_F(NodeBaseTest, DestroyingAnUnfinalisedNodeStillTellsItsListeners) {
  Watcher watcher;
  {
    Box node;
    node.AddListener(&watcher);
  }
  EXPECT_EQ(watcher.destroyed, 1);
}

TEST_F(NodeBaseTest, SubtreeActionQueriesHonourSilentNodes) {
  Box* parent = AddStarted(root_, "p");
  Box* child = AddStarted(*parent, "c");
  scenetest::Slide move(kActionCategoryMotion, kChannelMove, 300, &log_, "m");
  child->AddAction(&move);
  EXPECT_TRUE(parent->IsActingTree(kChannelAll, true));
  EXPECT_EQ(parent->GetRestActionTimeTree(kChannelMove), 300u);
  child->SetSilent(true);
  EXPECT_FALSE(parent->IsActingTree(kChannelAll, true));
  EXPECT_TRUE(parent->IsActingTree(kChannelAll, false));
  EXPECT_EQ(parent->GetRestActionTimeTree(kChannelMove), 0u);
}

TEST_F(NodeBaseTest, BoundsOfTheSubtree) {
  Box* node = AddStarted(root_, "n", 100, 100, 0, 20, 10);
  AddStarted(*node, "c", 30, 0, 0, 5, 5);
  CRect bounds;
  node->GetSubtreeBounds(&bounds);
  EXPECT_EQ(bounds, (CRect{0, 0, 35, 10}));  // around the node's position
  CRect screen;
  root_.GetScreenBounds(CTransform2D(), &screen, false);
  EXPECT_EQ(screen, (CRect{0, 0, 800, 600}));
  CRect hits;
  node->GetHitBounds(CTransform2D(), &hits);
  EXPECT_EQ(hits, (CRect{100, 100, 135, 110}));
  EXPECT_TRUE(node->AnyVisibleUnder(CTransform2D()));
}

}  // namespace

namespace {

// A box that logs its Prepare and may change its parent's children from there.
class PreparingBox : public scenetest::Box {
 public:
  void Prepare(const CTransform2D& parentMatrix) override {
    Box::Prepare(parentMatrix);
    log->push_back(GetName().empty() ? std::string("(detached)") : GetName());
    if (onPrepare) {
      onPrepare();
    }
  }
  std::vector<std::string>* log = nullptr;
  std::function<void()> onPrepare;
};

}  // namespace

// Prepare walks the children in name order; a child that changes the children from its Prepare leaves the walk to go
// on with the siblings after it, each prepared once.
TEST_F(NodeBaseTest, PrepareGoesOnAfterAChildThatChangesTheChildren) {
  std::vector<std::string> prepared;
  std::unique_ptr<CNodeBase> detached;
  for (const char* name : {"a", "b", "c", "d"}) {
    AddStarted<PreparingBox>(root_, name)->log = &prepared;
  }
  auto* b = static_cast<PreparingBox*>(root_.FindByPath("b"));
  // b takes itself out of the tree (its name is cleared) and adds a sibling after the others.
  b->onPrepare = [&] {
    detached = root_.DetachByPath("b");
    AddStarted<PreparingBox>(root_, "e")->log = &prepared;
  };
  CTransform2D identity;
  root_.Prepare(identity);
  EXPECT_EQ(prepared, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  ASSERT_NE(detached, nullptr);

  // A later frame walks the new children from the start.
  prepared.clear();
  root_.Prepare(identity);
  EXPECT_EQ(prepared, (std::vector<std::string>{"a", "c", "d", "e"}));
}
