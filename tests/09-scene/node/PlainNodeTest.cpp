/*
 * Tests how a scene node runs its actions, shares out time and treats its children. The fixture
 * starts a root with one child "n"; a test gives actions to that child, moves time on with Update
 * and then compares two records: log_, which the actions write, and host_.events, which tells what
 * the host heard. Adding an action already begins it and steps it by 0 ms, so log_ has lines
 * before the first Update.
 */
#include <gtest/gtest.h>

#include "09-scene/SceneTestSupport.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;
using scenetest::Host;
using scenetest::Slide;

// A tempo action: sets the node's tempo to its target at its first step with time, running for total ms.
class TempoTo final : public CTimedAction {
 public:
  TempoTo(double tempo, std::uint32_t total, std::vector<std::string>* log) : tempo_(tempo), total_(total), log_(log) {}
  int GetCategory() const override { return kActionCategoryTempo; }
  int GetTypeCode() const override { return 40025; }
  int GetChannel() const override { return kChannelTempo; }
  bool Begin(CNodeBase&) override { return true; }
  // The clamp keeps total_ - elapsed_ from wrapping below zero: with a total of 100, a step of 16
  // at 90 stops at 100 and leaves a rest of 0. A step of 0 ms, as an action gets when it is added,
  // must not touch the tempo yet.
  void Step(CNodeBase& node, std::uint32_t ms) override {
    elapsed_ = std::min(elapsed_ + ms, total_);
    if (ms > 0) {
      node.SetTempo(tempo_);
    }
    log_->push_back("tempo step " + std::to_string(ms));
  }
  bool IsRunning() const override { return elapsed_ < total_; }
  // Differs from IsRunning before the first step with time: at elapsed_ 0 of 100 the action is
  // running but not in progress.
  bool IsInProgress() const override { return elapsed_ > 0 && elapsed_ < total_; }
  // The copy takes the settings and the log pointer but starts again at elapsed_ 0.
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<TempoTo>(tempo_, total_, log_); }
  std::uint32_t GetRestTime() const override { return total_ - elapsed_; }

 private:
  double tempo_;
  std::uint32_t total_;
  std::uint32_t elapsed_ = 0;
  // Not owned and shared by each copy, so the vector must outlive the node that runs the action.
  std::vector<std::string>* log_;
};

class PlainNodeTest : public scenetest::BoxTest {
 protected:
  // The host is tied to the root before Reset and Start, and "n" is added to a root already
  // started. The events are cleared last so that the tests see only what their own actions cause.
  void SetUp() override {
    BoxTest::SetUp();
    host_.root = &root_;
    root_.SetOwner(&host_);
    root_.Reset();
    root_.Start();
    node_ = AddStarted(root_, "n");
    host_.events.clear();
  }

  // Declared before the tree: running actions write into them until the tree is gone.
  std::vector<std::string> log_;
  Host host_;
  Box root_{0, 0, 0, 800, 600};
  // Lives in root_'s tree; a test that deletes "n" by path must not use this pointer after the
  // purge.
  Box* node_ = nullptr;
};

// The first slide is cut off after 30 of its 100 ms and still finishes, before the second begins.
// The host therefore hears of two finishes, one for the replaced action and one for the action
// that ran out: 30 + 50 = 80.
TEST_F(PlainNodeTest, ANewerActionOfTheSlotReplacesTheRunningOne) {
  Slide first(kActionCategoryMotion, kChannelMove, 100, &log_, "first");
  Slide second(kActionCategoryMotion, kChannelMove, 50, &log_, "second");
  node_->AddAction(&first);
  node_->Update(30);
  EXPECT_EQ(node_->GetPosX(), 30.0);
  node_->AddAction(&second);
  node_->Update(50);
  EXPECT_EQ(node_->GetPosX(), 80.0);  // the second started where the first had brought the node
  const std::vector<std::string> expected = {"first begin",  "first step 0",  "first step 30",  "first finish",
                                             "second begin", "second step 0", "second step 50", "second finish"};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"finished n 2", "finished n 2"}));
  EXPECT_FALSE(node_->IsActing(kChannelAll));
}

// With a length of 0 the opening step of 0 ms is enough to end the action, so begin, step and
// finish come without an Update and the slot is empty again.
TEST_F(PlainNodeTest, AZeroLengthActionEndsInsideAddAction) {
  Slide instant(kActionCategoryZoom, kChannelZoom, 0, &log_, "z");
  node_->AddAction(&instant);
  EXPECT_EQ(log_, (std::vector<std::string>{"z begin", "z step 0", "z finish"}));
  EXPECT_EQ(host_.events, std::vector<std::string>{"finished n 3"});
  EXPECT_EQ(node_->GetRunningAction(kChannelZoom), nullptr);
}

// The trailing false makes "enter" decline when it begins: it gets no step, and "exit" keeps its
// full 200 ms and is not finished. An action that accepts, such as "other", does take the slot
// over, and the rest drops to 10.
TEST_F(PlainNodeTest, AnAppearanceThatDeclinesLeavesTheRunningOne) {
  Slide exit(kActionCategoryAppearance, kChannelEffect, 200, &log_, "exit");
  Slide enter(kActionCategoryAppearance, kChannelEffect, 200, &log_, "enter", false);
  node_->AddAction(&exit);
  node_->AddAction(&enter);
  EXPECT_EQ(log_, (std::vector<std::string>{"exit begin", "exit step 0", "enter begin"}));
  ASSERT_NE(node_->GetRunningAction(kChannelEffect), nullptr);
  EXPECT_EQ(node_->GetRestActionTime(kChannelEffect), 200u);
  Slide other(kActionCategoryAppearance, kChannelEffect, 10, &log_, "other");
  node_->AddAction(&other);
  EXPECT_EQ(node_->GetRestActionTime(kChannelEffect), 10u);
  EXPECT_EQ(log_.back(), "other step 0");
}

TEST_F(PlainNodeTest, RoutingByCategory) {
  scenetest::SetOriginNow origin(4.0, 2.0);
  node_->AddAction(&origin);
  EXPECT_EQ(node_->GetOriginTranslationX(), -4.0);
  // Actions of these categories are not even begun by the plain node, which is why log_ stays
  // empty. A null action is ignored as well.
  for (int ignored : {kActionCategoryDrawEffect, kActionCategoryColor, kActionCategoryImageSource, 30}) {
    Slide other(ignored, kChannelEffect, 100, &log_, "x");
    node_->AddAction(&other);
  }
  node_->AddAction(nullptr);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(node_->IsActing(kChannelAll));
}

TEST_F(PlainNodeTest, QueriesByKind) {
  Slide move(kActionCategoryMotion, kChannelMove, 300, &log_, "m");
  Slide zoom(kActionCategoryZoom, kChannelZoom, 120, &log_, "z");
  node_->AddAction(&move);
  node_->AddAction(&zoom);
  node_->Update(20);
  // After 20 ms the move has 300 - 20 = 280 left and the zoom 120 - 20 = 100; the query for all
  // channels gives the longer rest. Kinds that name no channel, 9 and 0, answer like an idle one.
  const struct {
    std::int32_t kind;
    bool acting;
    std::uint32_t rest;
  } cases[] = {
      {kChannelAll, true, 280},
      {kChannelMove, true, 280},
      {kChannelZoom, true, 100},
      {kChannelRotate, false, 0},
      {kChannelOpacity, false, 0},
      {kChannelEffect, false, 0},
      {kChannelTempo, false, 0},
      {9, false, 0},
      {0, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(node_->IsActing(c.kind), c.acting) << c.kind;
    EXPECT_EQ(node_->TestActionFlag(c.kind), c.acting) << c.kind;
    EXPECT_EQ(node_->GetRestActionTime(c.kind), c.rest) << c.kind;
  }
  // A length of -1 never runs out. Its rest is the largest unsigned value, so it outweighs the 280
  // of the move, for the node and for the tree above it.
  Slide endless(kActionCategoryRotate, kChannelRotate, -1, &log_, "r");
  node_->AddAction(&endless);
  EXPECT_EQ(node_->GetRestActionTime(kChannelAll), 0xFFFFFFFFu);
  EXPECT_EQ(root_.GetRestActionTimeTree(kChannelAll), 0xFFFFFFFFu);
}

TEST_F(PlainNodeTest, TheTempoActionRunsInTheTimeTheNodeReceives) {
  Box* child = AddStarted(*node_, "c");
  TempoTo faster(2.0, 100, &log_);
  Slide move(kActionCategoryMotion, kChannelMove, 1000, &log_, "m");
  node_->AddAction(&faster);
  node_->AddAction(&move);
  log_.clear();
  // The tempo action steps first, by the plain 16 ms, and sets the tempo to 2. The same Update
  // then hands 16 * 2 = 32 ms to the child and to the node's move.
  node_->Update(16);
  EXPECT_EQ(log_, (std::vector<std::string>{"tempo step 16", "m step 32"}));
  EXPECT_EQ(child->updates, std::vector<std::uint32_t>{32});
}

TEST_F(PlainNodeTest, ChildrenMoveBeforeTheNodesOwnActions) {
  Box* child = AddStarted(*node_, "c");
  Slide parentMove(kActionCategoryMotion, kChannelMove, 100, &log_, "parent");
  Slide childMove(kActionCategoryMotion, kChannelMove, 100, &log_, "child");
  node_->AddAction(&parentMove);
  child->AddAction(&childMove);
  log_.clear();
  node_->Update(5);
  EXPECT_EQ(log_, (std::vector<std::string>{"child step 5", "parent step 5"}));
}

// c shows whether the walk got past a: it has no update after the first frame, one after the
// second and still one after the third.
TEST_F(PlainNodeTest, AnUpdateThatDeletesTheNextSiblingEndsTheWalk) {
  Box* a = AddStarted(root_, "a");
  Box* b = AddStarted(root_, "b");
  Box* c = AddStarted(root_, "c");
  a->onUpdate = [](Box& self) { self.GetParent()->DeleteByPath("b"); };
  root_.Update(10);
  EXPECT_EQ(a->updates.size(), 1u);
  EXPECT_TRUE(b->updates.empty());
  EXPECT_TRUE(c->updates.empty());
  EXPECT_EQ(root_.GetRemovedCount(), 1u);  // b lives until the purge
  EXPECT_TRUE(b->IsSuspended());

  // Deleting a sibling that is not the next one lets the walk go on.
  a->onUpdate = [](Box& self) { self.GetParent()->DeleteByPath("n"); };
  root_.Update(10);
  EXPECT_EQ(c->updates.size(), 1u);
  root_.PurgeRemoved();
  EXPECT_EQ(root_.GetRemovedCount(), 0u);

  // An update that detaches its next sibling: the walk finds no next entry and ends, touching nothing freed.
  std::unique_ptr<CNodeBase> taken;
  a->onUpdate = [&taken](Box& self) { taken = self.GetParent()->DetachByPath("c"); };
  root_.Update(10);
  // The detached c now belongs to taken, so it can still be read here; the reset below destroys
  // it.
  EXPECT_EQ(c->updates.size(), 1u);
  taken.reset();
}

// The running move stays behind, while position, hit mode and owner host go over to the copy.
TEST_F(PlainNodeTest, CloneCopiesTheBaseWithoutActionsOrChildren) {
  Slide move(kActionCategoryMotion, kChannelMove, 100, &log_, "m");
  node_->SetPosition(7.0, 8.0);
  node_->SetHitMode(CNodeBase::kHitRect);
  node_->AddAction(&move);
  std::unique_ptr<CNodeBase> copy = node_->Clone();
  EXPECT_EQ(copy->GetPosX(), 7.0);
  EXPECT_EQ(copy->GetHitMode(), CNodeBase::kHitRect);
  EXPECT_EQ(copy->GetOwnerHost(), &host_);
  EXPECT_FALSE(copy->IsActing(kChannelAll));
  EXPECT_FALSE(copy->HasChildren());
  EXPECT_EQ(copy->GetTypeCode(), 1000);
}

TEST_F(PlainNodeTest, StopAllActionsFinishesEverySlotAndDropsTheChildren) {
  AddStarted(*node_, "c");
  Slide move(kActionCategoryMotion, kChannelMove, 100, &log_, "m");
  TempoTo tempo(1.0, 100, &log_);
  node_->AddAction(&move);
  node_->AddAction(&tempo);
  host_.events.clear();
  // Both actions finish although no time has passed. The child is gone at once and does not wait
  // in the removed list, hence the count of 0.
  node_->StopAllActions();
  EXPECT_EQ(host_.events, (std::vector<std::string>{"finished n 2", "finished n 7"}));
  EXPECT_FALSE(node_->HasChildren());
  EXPECT_EQ(node_->GetRemovedCount(), 0u);
  EXPECT_FALSE(node_->IsLive());
}

}  // namespace
