// Node lifecycle actions: create and insert, delete targets, origin keywords with and without keeping the place,
// depth, placement by a sibling, and the settings that need an interface the node may lack.
#include "09-scene/SceneTestSupport.h"
#include "10-action/lifecycle/NodeSettingActions.h"
#include "10-action/lifecycle/NodeTreeActions.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;

class LifecycleActionsTest : public scenetest::BoxTest {
 protected:
  LifecycleActionsTest() {
    host_.root = &root_;
    root_.SetOwner(&host_);
    root_.Reset();
    root_.Start();
  }

  scenetest::Host host_;
  Box root_{0, 0, 0, 800, 600};
};

// Execute leaves the action unchanged and inserts a started copy of the prototype, so one
// statement can run again. The second run under the same parent fails only because the name "a" is
// taken; an empty name is refused earlier, in the constructor.
TEST_F(LifecycleActionsTest, CreateInsertsAStartedCopyEachRunAndASecondCopyOfANameFails) {
  const CCreateAction create("a", std::make_unique<Box>(3, 4, 0, 7, 7));
  create.Execute(root_);
  CNodeBase* made = root_.FindByPath("a");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, create.GetPrototype());
  EXPECT_TRUE(made->IsActive());
  EXPECT_EQ(made->GetPosX(), 3.0);
  // Clone copies the prototype as well. If two actions shared one prototype, both would own the
  // same node.
  const std::unique_ptr<CAction> copy = create.Clone();
  EXPECT_NE(static_cast<const CCreateAction&>(*copy).GetPrototype(), create.GetPrototype());
  ExpectInternalError([&] { create.Execute(root_); }, 20036, 477);
  ExpectInternalError([] { CCreateAction("", std::make_unique<Box>()); }, 20214, 88);
}

// Unlike create, insert hands over the node it holds, so GetNode is null after the first run. The
// second run then has nothing to insert and returns without an error, leaving one child.
TEST_F(LifecycleActionsTest, InsertGivesItsNodeUpOnce) {
  CInsertNodeAction insert("b", std::make_unique<Box>());
  EXPECT_EQ(insert.PollLoad(), 0);
  insert.Execute(root_);
  ASSERT_NE(root_.FindByPath("b"), nullptr);
  EXPECT_EQ(insert.GetNode(), nullptr);
  insert.Execute(root_);
  EXPECT_EQ(root_.GetChildren().size(), 1u);
}

// A deleted node can't be found by its path at once, without PurgeRemoved, and its sibling stays.
// An integer is neither a path nor a decor and is refused when the action executes.
TEST_F(LifecycleActionsTest, DeleteTakesPathsAndDecorButNoOtherValue) {
  AddStarted(root_, "a");
  AddStarted(root_, "b");
  CDeleteAction(MakeStringValue("a")).Execute(root_);
  EXPECT_EQ(root_.FindByPath("a"), nullptr);
  EXPECT_NE(root_.FindByPath("b"), nullptr);
  ExpectInternalError([&] { CDeleteAction(MakeIntValue(1)).Execute(root_); }, 20214, 152);
}

TEST_F(LifecycleActionsTest, OriginKeywordsResolveAgainstTheNodeRectangle) {
  struct Case {
    CScriptValue x;
    std::int32_t width;
    double expected;
  };
  // "Right" is the last pixel, width - 1, so 10 gives 9, but a width of 0 gives 0 and not -1.
  // "Center" may fall between pixels (7 gives 3.5) where "EvenCenter" gives the whole 3. Percents
  // are taken of the width, and plain numbers are used as they are, negative ones too.
  const Case cases[] = {
      {MakeStringValue("Right"), 0, 0.0},  {MakeStringValue("Right"), 10, 9.0}, {MakeStringValue("EvenCenter"), 7, 3.0},
      {MakeStringValue("Center"), 7, 3.5}, {MakeStringValue("Left"), 7, 0.0},   {MakePercentValue(50.0), 8, 4.0},
      {MakeFloatValue(2.5), 8, 2.5},       {MakeIntValue(-3), 8, -3.0},
  };
  for (const Case& c : cases) {
    Box* node = AddStarted(root_, "n", 0, 0, 0, c.width, 4);
    CSetOriginAction(c.x, MakeStringValue("Bottom"), false).Execute(*node);
    // The node reports its origin as a translation of opposite sign, so the minus gives the origin
    // back. "Bottom" follows the same rule as "Right": height 4 gives 3.
    EXPECT_EQ(-node->GetOriginTranslationX(), c.expected) << c.x.ToDebugString() << " " << c.width;
    EXPECT_EQ(-node->GetOriginTranslationY(), 3.0);
    // Deleting and purging frees the name "n" for the next case.
    root_.DeleteByPath("n");
    root_.PurgeRemoved();
  }
  // Two refusals are told apart by their line: 336 for a string that is no known keyword, 331 for
  // a value of an unsupported kind.
  Box* node = AddStarted(root_, "bad");
  ExpectInternalError([&] { CSetOriginAction(MakeStringValue("Middle"), MakeIntValue(0), false).Execute(*node); },
                      20214, 336);
  ExpectInternalError([&] { CSetOriginAction(MakeBoolValue(true), MakeIntValue(0), false).Execute(*node); }, 20214,
                      331);
}

TEST_F(LifecycleActionsTest, SaveKeepsTheScreenPlaceWhereAPlainOriginMovesIt) {
  Box* kept = AddStarted(root_, "kept", 100, 50, 0, 20, 10);
  Box* moved = AddStarted(root_, "moved", 100, 50, 0, 20, 10);
  // Maps the content corner (0, 0) through the node's matrix, so a change of origin and a change
  // of position both show in the result.
  const auto screenLeft = [](Box* node) {
    double x = 0.0;
    double y = 0.0;
    CTransform2D content;
    const CTransform2D matrix = node->ComputeContentMatrix(content);
    matrix.TransformPoint(x, y);
    return x;
  };
  // Taken before either origin changes. Both nodes have the same place and size, so one value
  // serves for both.
  const double before = screenLeft(kept);
  // The centre of width 20 is 10. With save the position grows by the same 10, from 100 to 110,
  // and the picture stays; without it the position stays 100 and the picture moves 10 to the left.
  CSetOriginAction(MakeStringValue("Center"), MakeStringValue("Intact"), true).Execute(*kept);
  CSetOriginAction(MakeStringValue("Center"), MakeStringValue("Intact"), false).Execute(*moved);
  EXPECT_EQ(screenLeft(kept), before);
  EXPECT_EQ(kept->GetPosX(), 110.0);
  EXPECT_EQ(screenLeft(moved), before - 10.0);
}

TEST_F(LifecycleActionsTest, DepthOrdersSiblingsAndTheSameDepthComesOnTop) {
  Box* a = AddStarted(root_, "a");
  AddStarted(root_, "b");
  AddStarted(root_, "c", 0, 0, 5);
  // Setting the depth a node already has still reorders it: it goes to the end of its depth group,
  // so a passes b but stays below c at depth 5.
  CSetDepthAction(0, true).Execute(*a);
  EXPECT_EQ(scenetest::DrawOrderNames(root_), (std::vector<std::string>{"b", "a", "c"}));
  CSetDepthAction(10, false).Execute(*a);
  EXPECT_EQ(scenetest::DrawOrderNames(root_), (std::vector<std::string>{"b", "c", "a"}));
  // Asking for the largest depth must end at exactly INT32_MAX, not at a wrapped negative number
  // that would sink the node to the bottom.
  CSetDepthAction(INT32_MAX, true).Execute(*a);
  EXPECT_EQ(a->GetDepth(), INT32_MAX);
  // Placement by a sibling takes over the sibling's depth, here 0, and puts the node directly
  // beneath it. Setting depth 0 would have put a above b instead.
  CNamedDecorAction("b").Execute(*a);
  EXPECT_EQ(a->GetDepth(), 0);
  EXPECT_EQ(scenetest::DrawOrderNames(root_), (std::vector<std::string>{"a", "b", "c"}));
}

// Rename and rejoin move the existing node rather than a copy, so both lookups give the same
// pointer a. The new path "box/z" is read from root_, the node the action runs on.
TEST_F(LifecycleActionsTest, RenameRejoinAndSettingsWithoutInterfaces) {
  Box* a = AddStarted(root_, "a");
  AddStarted(root_, "box");
  CRenameAction("a", "z").Execute(root_);
  EXPECT_EQ(root_.FindByPath("z"), a);
  CRejoinAction("z", "box/z").Execute(root_);
  EXPECT_EQ(root_.FindByPath("box/z"), a);
  CSetHitModeAction(CNodeBase::kHitRect).Execute(*a);
  EXPECT_EQ(a->GetHitMode(), CNodeBase::kHitRect);
  // A plain node has neither blend mode, sampling nor mirroring: nothing happens.
  CSetBlendAction(2).Execute(*a);
  CSetSamplingAction(1).Execute(*a);
  CSetFlipAction(true, true, true, true).Execute(*a);
  CLockAction().Execute(*a);
  CUnlockAction().Execute(*a);
}

}  // namespace
