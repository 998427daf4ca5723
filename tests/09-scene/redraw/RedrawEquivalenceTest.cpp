// Partial redraw against a full one: a seeded tree of images, colour rectangles, groups and lines (and, in a second
// tree, windows under groups zoomed by other factors across than down) changes at random every frame (moves, fades,
// deletions, depth changes, opacities 0 and 1, shows and hides, modes, sampling, colours); the back buffer that
// only the dirty runs repaint must equal a full redraw of the tree, byte for byte, after every frame. A third scene
// holds the nodes that walk their own subtree (an off-screen layer, a copy of a group, a nested stage) among
// pictures that stop or start covering without moving. A fourth holds pictures whose draw effects follow other
// nodes or leave. The seed blocks run every kind of random scene, up to layers holding groups and windows, mirrored,
// cut and zoomed, under draw effects and shown in other nodes' cross-fades.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CCopyNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CLineNode.h"
#include "09-scene/node/CSnapshotNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/IColor.h"
#include "09-scene/node/ISampling.h"
#include "09-scene/node/LineSegments.h"
#include "09-scene/node/StageTreeTest.h"
#include "09-scene/redraw/CDirtyGrid.h"
#include "09-scene/redraw/CNodeLinkSet.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "10-action/decor/CBlurAction.h"
#include "10-action/transition/CTransitAction.h"
#include "10-action/transition/CUniversalTransitAction.h"
#include "13-stage/CSubStage.h"
#include "tests/09-scene/redraw/RedrawEquivalence.h"

namespace {

using redrawtest::ExpectPartialEqualsFull;
using redrawtest::kHeight;
using redrawtest::kWidth;
using redrawtest::Picture;
using redrawtest::RandomScene;
using redrawtest::SceneKind;
using redrawtest::SceneKindName;

// The frame in three walks of the tree, one per step: gather the changed areas, list what shows in the runs, clear
// the dirty state.
class ThreeWalkRedraw {
 public:
  ThreeWalkRedraw() { grid_.Init(kWidth, kHeight, CSceneRedraw::kTileWidth, CSceneRedraw::kTileHeight); }

  void Draw(CNodeBase& root, CPixelBuffer& target, bool allDirty) {
    const CRect screen{0, 0, kWidth, kHeight};
    const CTransform2D identity;
    grid_.Reset();
    if (allDirty) {
      grid_.MarkAllDirty();
    }
    root.CollectRedraw(grid_, identity, &screen, true);
    grid_.MergeRuns();
    if (!grid_.IsClean()) {
      CNodeLinkSet list;
      for (const CRect& run : Runs(grid_)) {
        list.AddRegion(run);
      }
      root.CollectDrawList(identity, list, nullptr);
      list.DrawEntries(target, 1);
    }
    root.ClearDirty();
  }
  const CDirtyGrid& Grid() const { return grid_; }

  static std::vector<CRect> Runs(const CDirtyGrid& grid) {
    std::vector<CRect> runs;
    if (!grid.IsClean()) {
      for (const CDirtyGrid::Tile& tile : grid.GetTiles()) {
        runs.push_back(tile.dirty);
      }
    }
    return runs;
  }

 private:
  CDirtyGrid grid_;
};

// The first node (by path) whose redraw state differs between two trees of the same shape.
std::string FirstStateDifference(CNodeBase& a, CNodeBase& b) {
  if (a.IsChanged() != b.IsChanged() || a.IsTransformChanged() != b.IsTransformChanged() ||
      !(a.GetCurrentRect() == b.GetCurrentRect()) || !(a.GetLastRect() == b.GetLastRect()) ||
      a.GetPendingRects() != b.GetPendingRects() || a.IsPendingGrown() != b.IsPendingGrown() ||
      a.IsChildRemoved() != b.IsChildRemoved() || a.GetDrawOrder().size() != b.GetDrawOrder().size()) {
    return "'" + a.GetPath() + "'";
  }
  for (std::size_t i = 0; i < a.GetDrawOrder().size(); ++i) {
    const std::string inner = FirstStateDifference(*a.GetDrawOrder()[i], *b.GetDrawOrder()[i]);
    if (inner != "none") {
      return inner;
    }
  }
  return "none";
}

}  // namespace

TEST(RedrawEquivalenceTest, OneWalkAFrameDrawsAndClearsLikeAWalkPerStep) {
  for (const bool windows : {false, true}) {
    RandomScene walked(31337u, windows);
    RandomScene reference(31337u, windows);
    CSceneRedraw redraw;
    redraw.Init(kWidth, kHeight);
    redraw.MarkAllDirty();
    ThreeWalkRedraw threeWalks;
    CPixelBuffer walkedBack;
    CPixelBuffer referenceBack;
    ASSERT_EQ(walkedBack.CreateFilled(kWidth, kHeight, 0xDEADBEEFu), 0);
    ASSERT_EQ(referenceBack.CreateFilled(kWidth, kHeight, 0xDEADBEEFu), 0);
    const CTransform2D identity;
    for (int frame = 0; frame < 120; ++frame) {
      if (frame > 0) {
        walked.Change();
        reference.Change();
      }
      walked.Root().Prepare(identity);
      reference.Root().Prepare(identity);
      redraw.Draw(walked.Root(), walkedBack, CRect{0, 0, kWidth, kHeight});
      threeWalks.Draw(reference.Root(), referenceBack, frame == 0);
      ASSERT_EQ(ThreeWalkRedraw::Runs(redraw.GetGrid()), ThreeWalkRedraw::Runs(threeWalks.Grid()))
          << "frame " << frame << (windows ? " with windows" : "");
      ASSERT_EQ(std::memcmp(walkedBack.GetPixels(), referenceBack.GetPixels(), walkedBack.GetPixelCount() * 4), 0)
          << "frame " << frame << (windows ? " with windows" : "");
      ASSERT_EQ(FirstStateDifference(walked.Root(), reference.Root()), "none")
          << "frame " << frame << (windows ? " with windows" : "");
    }
  }
}

TEST(RedrawEquivalenceTest, DirtyRunsRepaintExactlyWhatAFullRedrawPaints) {
  RandomScene scene(20261214u, false);
  ExpectPartialEqualsFull(scene, 200);
}

TEST(RedrawEquivalenceTest, WindowsUnderGroupsZoomedByUnequalFactorsRepaintLikeAFullRedraw) {
  for (const std::uint32_t seed : {7u, 1103u, 90210u, 424242u}) {
    RandomScene scene(seed, true);
    ExpectPartialEqualsFull(scene, 150);
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed;
      return;
    }
  }
}

namespace {

struct RedrawSeedCase {
  const char* what;
  SceneKind kind;
  std::uint32_t seed;
  // The frame it differed at.
  int frame;
};

// Seeds that once left or missed pixels, each for the cause it found.
const RedrawSeedCase kRedrawSeedCases[] = {
    {"a line whose point moves steps from another column where the redraw starts", SceneKind::kPlain, 218u, 95},
    {"a smooth line piece strays past its ends into a dirty piece it was dropped from", SceneKind::kPlain, 517u, 10},
    {"a smooth line's coverage differs by a unit where the redraw starts", SceneKind::kPlain, 779u, 102},
    {"a smooth Bezier piece is dropped from a dirty piece it strays into", SceneKind::kWindows, 864u, 0},
    {"a child outside its window under a zoomed group shows in the window's edge pixel", SceneKind::kWindows, 1162u,
     123},
    {"a smooth line's coverage differs by a unit where the redraw starts", SceneKind::kWindows, 1367u, 22},
    {"a layer rounds the white beyond its content in Multiply", SceneKind::kEveryClass, 57u, 2},
    {"a layer rounds a line beyond its content", SceneKind::kEveryClass, 10u, 115},
    {"an opaque picture cut to a source rectangle past its edge hides what lies below the part it leaves unpainted",
     SceneKind::kMirrored, 1u, 0},
    {"a mirrored or cut layer under a draw effect declares its content where the node shows it, not where the effect "
     "draws it",
     SceneKind::kLayered, 31u, 37},
    {"a mirrored or cut layer under a draw effect paints beyond the area it declares", SceneKind::kLayered, 107u, 77},
    {"a cross-fade to a layer misses the tiles the layer repaints for its children", SceneKind::kLayered, 125u, 136},
    {"a layer shown again keeps what it rendered of its children while it was hidden", SceneKind::kLayered, 104u, 51},
    {"a child deleted from a window off the screen, shown on it by a copy, hands up no area and is left behind",
     SceneKind::kMirrored, 312u, 68},
    {"a child deleted from a window past the screen's right edge, shown on it by a copy, is left behind",
     SceneKind::kMirrored, 529u, 128},
    {"a child deleted from a window off the screen in a layer's group, shown by a copy, is left behind",
     SceneKind::kLayered, 681u, 137},
    {"a child deleted from a window beyond its layer's picture, shown by a copy, is left behind", SceneKind::kLayered,
     3937u, 2},
    {"a window deleted from a group beyond its layer's picture, shown by a copy, leaves its children behind",
     SceneKind::kLayered, 3988u, 30},
    {"a smeared wipe on a rotated picture is stepped from where the redraw starts and differs by a unit",
     SceneKind::kLayered, 1315u, 61},
    {"a turned layer cut past its picture repeats its edge pixels beyond the tiles it repaints", SceneKind::kMirrored,
     4663u, 51},
    {"a turned layer cut past its picture repeats its edge pixels beyond the tiles it repaints", SceneKind::kMirrored,
     5078u, 138},
    {"a turned layer cut past its picture repeats its edge pixels beyond the tiles it repaints", SceneKind::kMirrored,
     7124u, 92},
    {"a turned layer cut past its picture repeats its edge pixels beyond the tiles it repaints", SceneKind::kMirrored,
     8205u, 136},
    {"a turned layer cut past its picture repeats its edge pixels beyond the tiles it repaints", SceneKind::kLayered,
     5053u, 122},
    {"two layers show each other's pictures in cross-fades, and one sees the other's a frame late (the scenes build "
     "no such ring)",
     SceneKind::kLayered, 9396u, 123},
    {"a copy undoing a zoom stretches a filtered picture a hair off whole pixels, sampled from where the redraw "
     "starts",
     SceneKind::kMirrored, 4743u, 15},
    {"a spilling blur below its largest radii, zoomed and filtered, shows pixels no one wrote past its spill",
     SceneKind::kLayered, 13087u, 14},
    {"a spilling blur below its largest radii, zoomed and filtered, shows pixels no one wrote past its spill",
     SceneKind::kLayered, 13161u, 91},
    {"a spilling blur below its largest radii, zoomed and filtered, shows pixels no one wrote past its spill",
     SceneKind::kLayered, 13200u, 27},
};

// Seeds in blocks, each block a test case of its own so that the shards share them out: a few hundred seeds of each
// kind (the long run outside the suite names blocks of its own, redrawtest::SeedBlocks).
#if defined(MQ_SANITIZE)
constexpr int kRedrawSeedBlocks = 1;
constexpr int kRedrawSeedsPerBlock = 4;
#else
constexpr int kRedrawSeedBlocks = 20;
constexpr int kRedrawSeedsPerBlock = 16;
#endif
constexpr int kRedrawSeedFrames = 150;

class RedrawSeedBlockTest : public testing::TestWithParam<std::tuple<SceneKind, int>> {};

// Each seed a test case of its own, so that the shards share them out.
class RedrawSeedOnceDifferedTest : public testing::TestWithParam<RedrawSeedCase> {};

}  // namespace

TEST_P(RedrawSeedOnceDifferedTest, RepaintsLikeAFullRedraw) {
  const RedrawSeedCase& c = GetParam();
  SCOPED_TRACE(std::string(c.what) + " (" + SceneKindName(c.kind) + " seed " + std::to_string(c.seed) + ")");
  redrawtest::ExpectSeedRepaintsLikeAFullRedraw([&] { return std::make_unique<RandomScene>(c.seed, c.kind); },
                                                c.frame + 10);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RedrawSeedOnceDifferedTest, testing::ValuesIn(kRedrawSeedCases),
                         [](const testing::TestParamInfo<RedrawSeedCase>& info) {
                           return std::string(SceneKindName(info.param.kind)) + "_" + std::to_string(info.param.seed);
                         });

TEST_P(RedrawSeedBlockTest, RepaintsLikeAFullRedraw) {
  const auto kind = std::get<0>(GetParam());
  const int block = std::get<1>(GetParam());
  redrawtest::ExpectEverySeedOfBlock(SceneKindName(kind), block, kRedrawSeedsPerBlock, [kind](std::uint32_t seed) {
    redrawtest::ExpectSeedRepaintsLikeAFullRedraw([=] { return std::make_unique<RandomScene>(seed, kind); },
                                                  kRedrawSeedFrames);
  });
}

INSTANTIATE_TEST_SUITE_P(Seeds, RedrawSeedBlockTest,
                         testing::Combine(testing::Values(SceneKind::kPlain, SceneKind::kWindows,
                                                          SceneKind::kEveryClass, SceneKind::kMirrored,
                                                          SceneKind::kLayered),
                                          redrawtest::SeedBlocks(kRedrawSeedBlocks)),
                         [](const testing::TestParamInfo<std::tuple<SceneKind, int>>& info) {
                           return std::string(SceneKindName(std::get<0>(info.param))) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST(RedrawEquivalenceTest, AChildInTheEdgePixelOfItsWindowShowsThereAndLeavesNoStalePixel) {
  // A window under a group zoomed to a half has its left edge in the middle of screen column 331; a square just left
  // of the window ends in the middle of the same column. The window's pixels reach that column, and the square shows
  // there as it shows alone; its area handed up from inside the window reaches the column too, so no stale pixel
  // stays after the group moves (the area used to be cut to the window in the group's space, short of the column).
  CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
  root.Reset();
  root.Start();
  auto* group = scenetest::AddStarted<CNode>(root, "group", 164, 428, 0);
  group->SetScale(0.5, 0.5);
  auto* window = scenetest::AddStarted<CWindowNode>(*group, "window", 335, 170, 0, 284, 110);
  auto* square = scenetest::AddStarted<CColorNode>(*window, "square", -40, 64, 0, 40, 40, 0xFFFF0000u, 1);
  square->SetPosition(-40, 64.5);
  CPixelBuffer full;
  ASSERT_EQ(full.Create(kWidth, kHeight), 0);
  root.Prepare(CTransform2D());
  root.Draw(full, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
  for (int y = 546; y < 565; ++y) {
    ASSERT_EQ(full.Row(y)[331] & 0x00FFFFFFu, 0x00FF0000u) << "y " << y;
    ASSERT_EQ(full.Row(y)[330] & 0x00FFFFFFu, 0x00FFFFFFu) << "y " << y;
  }
  // The square leaves the column and comes back, then the group moves.
  ExpectPartialEqualsFull(root, 7, [&](int frame) {
    const CPoint2 squareAt[] = {{-45, 64.5}, {-40, 64.5}};
    const CPoint2 groupAt[] = {{120, 300}, {164, 428}, {164.25, 427.5}, {10, 10}};
    if (frame <= 2) {
      square->SetPosition(squareAt[frame - 1].x, squareAt[frame - 1].y);
    } else {
      group->SetPosition(groupAt[frame - 3].x, groupAt[frame - 3].y);
    }
  });
}

TEST(RedrawEquivalenceTest, AChildInTheEdgePixelOfAWindowInAZoomedLayerLeavesNoStalePixelInTheLayer) {
  // A layer doubled in size holds a group zoomed to 0.3 at x = 0.5, which holds a window at x = 10: the window's left
  // edge lies in the middle of column 3 of the layer's picture (on a whole pixel of the screen). A bar just left of
  // the window ends in that column and shows there; its area handed up as the group moves must reach the column on
  // the grid of the layer's picture, whatever the layer's zoom, flips and source rectangle.
  for (const int variant : {0, 1, 2}) {
    CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
    root.Reset();
    root.Start();
    auto* layer =
        scenetest::AddStarted<CBufferNode>(root, "layer", 100, 100, 0, 200, 150, std::uint8_t{0}, 0xFF000000u, 1);
    layer->SetScale(2.0, 2.0);
    layer->SetFlipH(variant == 1);
    if (variant == 2) {
      layer->SetSourceRectValues(MakeIntValue(1), MakeIntValue(2), MakeIntValue(150), MakeIntValue(120));
    }
    auto* group = scenetest::AddStarted<CNode>(*layer, "group", 0, 0, 0);
    group->SetPosition(0.5, 0);
    group->SetScale(0.3, 0.3);
    auto* window = scenetest::AddStarted<CWindowNode>(*group, "window", 10, 10, 0, 30, 30);
    scenetest::AddStarted<CColorNode>(*window, "bar", -1, 10, 0, 1, 10, 0xFFFF0000u, 1);
    root.Prepare(CTransform2D());
    ASSERT_EQ(layer->GetImage()->Row(6)[3], 0xFFFF0000u) << "variant " << variant;
    ExpectPartialEqualsFull(root, 3, [&](int frame) { group->SetPosition(frame == 1 ? 0 : 20, 20); });
    ASSERT_FALSE(HasFatalFailure()) << "variant " << variant;
  }
}

namespace {

// A 300 x 200 nested stage at (100, 100) whose layer for children of the depth (the front one for 0 and above, the
// back one below 0) is placed at (x, y) and zoomed.
CSubStage* AddPlacedNestedStage(CNodeBase& root, int depth, double x, double y, double scaleX, double scaleY) {
  auto* nested = scenetest::AddStarted<CSubStage>(root, "nested", 100, 100, 0, 300, 200, CPath(), CScriptCommand());
  CPlacement2D& layer = depth >= 0 ? nested->GetFrontPlacement() : nested->GetBackPlacement();
  layer.SetPosition(x, y);
  layer.SetScale(scaleX, scaleY);
  return nested;
}

}  // namespace

TEST(RedrawEquivalenceTest, AChildInTheEdgePixelOfAWindowInANestedStagesPlacedLayerLeavesNoStalePixel) {
  // A nested stage at (100, 100) places the layer of its children at x = 0.5, zoomed by 2 (the front layer for a
  // group of depth 0, the back one for a group of depth -1). The group, zoomed to a half, holds a window at x = 10: its
  // left edge lies in the middle of screen column 110, though on a whole unit of the group's space. A bar just left
  // of the window ends in that column and shows there; its area handed up as the group moves must reach the column
  // on the screen, through the layer's placement.
  for (const int depth : {0, -1}) {
    SCOPED_TRACE(depth == 0 ? "front layer" : "back layer");
    CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
    root.Reset();
    root.Start();
    CSubStage* nested = AddPlacedNestedStage(root, depth, 0.5, 0, 2.0, 2.0);
    auto* group = scenetest::AddStarted<CNode>(*nested, "group", 0, 0, depth);
    group->SetScale(0.5, 0.5);
    auto* window = scenetest::AddStarted<CWindowNode>(*group, "window", 10, 10, 0, 30, 30);
    scenetest::AddStarted<CColorNode>(*window, "bar", -1, 10, 0, 1, 10, 0xFFFF0000u, 1);
    CPixelBuffer full;
    ASSERT_EQ(full.Create(kWidth, kHeight), 0);
    root.Prepare(CTransform2D());
    root.Draw(full, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
    ASSERT_EQ(full.Row(125)[110] & 0x00FFFFFFu, 0x00FF0000u);
    ASSERT_EQ(full.Row(125)[109] & 0x00FFFFFFu, 0x00FFFFFFu);
    ExpectPartialEqualsFull(root, 3, [&](int frame) { group->SetPosition(frame == 1 ? 0 : 20, 20); });
  }
}

TEST(RedrawEquivalenceTest, AChildLeavingANestedStageRepaintsWhereItsLayerShowedIt) {
  // The layers of a nested stage are placed away from the stage's own space: a square deleted from either layer, or
  // gone with all the stage's children, is repainted where the layer showed it.
  for (const int depth : {0, -1}) {
    for (const bool all : {false, true}) {
      SCOPED_TRACE(std::string(depth == 0 ? "front layer" : "back layer") + (all ? ", all children" : ""));
      CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
      root.Reset();
      root.Start();
      CSubStage* nested = AddPlacedNestedStage(root, depth, 150.5, 40, 2.0, 1.5);
      scenetest::AddStarted<CColorNode>(*nested, "square", 10, 10, depth, 40, 30, 0xFFFF0000u, 1);
      ExpectPartialEqualsFull(root, 3, [&](int frame) {
        if (frame == 2) {
          if (all) {
            nested->RemoveAllChildren();
          } else {
            nested->DeleteByPath("square");
          }
        }
      });
    }
  }
}

TEST(RedrawEquivalenceTest, ANestedStageMovedTurnedOrHiddenRepaintsWhereItsLayerShowedItsChildren) {
  // The layer of a nested stage's children is placed away from the stage's own space, zoomed and turned: when the
  // stage itself moves, zooms, turns, fades out or hides, its children hand up the areas where the layer showed them.
  const struct {
    const char* what;
    void (*change)(CSubStage&);
  } changes[] = {
      {"moved", [](CSubStage& nested) { nested.SetPosition(160, 75); }},
      {"zoomed", [](CSubStage& nested) { nested.SetScale(0.5, 0.75); }},
      {"turned", [](CSubStage& nested) { nested.SetAngle(25); }},
      {"faded out", [](CSubStage& nested) { nested.SetOpacity(0); }},
      {"hidden", [](CSubStage& nested) { nested.SetStarted(false, false); }},
  };
  for (const int depth : {0, -1}) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(depth == 0 ? "front layer, " : "back layer, ") + change.what);
      CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
      root.Reset();
      root.Start();
      CSubStage* nested = AddPlacedNestedStage(root, depth, 150.5, 40, 2.0, 1.5);
      (depth >= 0 ? nested->GetFrontPlacement() : nested->GetBackPlacement()).SetAngle(-15);
      scenetest::AddStarted<CColorNode>(*nested, "square", 10, 10, depth, 40, 30, 0xFFFF0000u, 1);
      ExpectPartialEqualsFull(root, 3, [&](int frame) {
        if (frame == 2) {
          change.change(*nested);
        }
      });
    }
  }
}

TEST(RedrawEquivalenceTest, ACopyStopsShowingItsTargetWhenANodeAboveTheTargetHides) {
  // The copy shows a square that lies in a layer; hiding the layer hides the square and so the copy's picture,
  // though neither the square nor the copy changed (a random scene with text left the copy's picture behind).
  redrawtest::HostedScreen screen;
  CColorNode& root = screen.root;
  auto* layer = scenetest::AddStarted<CBufferNode>(root, "layer", 20, 30, 0, 200, 150, std::uint8_t{0}, 0xFF000000u, 1);
  scenetest::AddStarted<CColorNode>(*layer, "square", 10, 10, 0, 40, 30, 0xFF3060C0u, 1);
  scenetest::AddStarted<CCopyNode>(root, "copy", 300, 200, 1, std::string("layer/square"));
  ExpectPartialEqualsFull(root, 4, [&](int frame) { layer->SetStarted(frame == 2, false); });
}

TEST(RedrawEquivalenceTest, ACopyRepaintsWhereAChildLeftItsTargetThatShowsOnlyInTheCopy) {
  // The copy shows a group on the screen that shows nothing where it lies itself: its window is off the screen or
  // beyond its layer's picture, or its parent is transparent. Deleting a square from the group (or the window that
  // holds it) hands up no area there, yet the copy's picture changes.
  const struct {
    const char* what;
    const char* deleted;  // under "holder/group"
    bool transparent;
    bool inLayer;
  } cases[] = {
      {"a square in a window off the screen", "window/square", false, false},
      {"the window off the screen that holds a square", "window", false, false},
      {"a square in a window beyond its layer's picture", "window/square", false, true},
      {"a square in a group under a transparent node", "window/square", true, false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    redrawtest::HostedScreen screen;
    CColorNode& root = screen.root;
    CNodeBase* holder = nullptr;
    if (entry.inLayer) {
      holder = scenetest::AddStarted<CBufferNode>(root, "holder", 100, 100, 0, 60, 40, std::uint8_t{0}, 0xFF000000u, 1);
    } else {
      holder = scenetest::AddStarted<CNode>(root, "holder", 0, 0, 0);
    }
    holder->SetOpacity(entry.transparent ? 0.0 : 1.0);
    // Off the screen, or beyond the layer's 60 x 40 picture, unless the parent hides it anyway.
    auto* group = scenetest::AddStarted<CNode>(*holder, "group", entry.transparent ? 10 : 900, 10, 0);
    auto* window = scenetest::AddStarted<CWindowNode>(*group, "window", 0, 0, 0, 60, 50);
    window->SetPosition(0.5, 0.25);
    scenetest::AddStarted<CColorNode>(*window, "square", 10, 10, 0, 30, 20, 0xFFFF0000u, 1);
    scenetest::AddStarted<CCopyNode>(root, "copy", 300, 200, 1, std::string("holder/group"));
    CPixelBuffer full;
    ASSERT_EQ(full.Create(kWidth, kHeight), 0);
    root.Prepare(CTransform2D());
    root.Draw(full, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
    ASSERT_EQ(full.Row(225)[320] & 0x00FFFFFFu, 0x00FF0000u);
    ExpectPartialEqualsFull(root, 3, [&](int frame) {
      if (frame == 2) {
        group->DeleteByPath(entry.deleted);
      }
    });
  }
}

TEST(RedrawEquivalenceTest, ALineRedrawsWhenAPointLeaves) {
  CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
  root.Reset();
  root.Start();
  auto* line = scenetest::AddStarted<CLineNode>(root, "line", 0, 0, 0, line_segments::kLinear, line_segments::kNormal,
                                                0xFF20A040u, false, 1);
  const CPoint2 points[] = {{100, 100}, {400, 300}, {100, 500}};
  for (int i = 0; i < 3; ++i) {
    scenetest::AddStarted<CNode>(*line, "p" + std::to_string(i), static_cast<int>(points[i].x),
                                 static_cast<int>(points[i].y), i);
  }
  ExpectPartialEqualsFull(root, 3, [&](int frame) {
    if (frame == 2) {
      line->DeleteByPath("p1");
    }
  });
}

TEST(RedrawEquivalenceTest, ALayerPaintsNothingBeyondItsContent) {
  // A layer declares only the area its children cover; the rest of its picture is transparent, yet drawing it in
  // some blend modes rounded the white under it, which no partial redraw repainted.
  for (const int mode : {1, 2, 4, 5, 18}) {
    for (const std::uint8_t sampling : {std::uint8_t{0}, std::uint8_t{1}}) {
      CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
      root.Reset();
      root.Start();
      auto* layer =
          scenetest::AddStarted<CBufferNode>(root, "layer", 100, 100, 0, 200, 150, sampling, 0xFF204060u, mode);
      scenetest::AddStarted<CColorNode>(*layer, "red", 50, 40, 0, 30, 30, 0xFFFF0000u, 1);
      CPixelBuffer full;
      ASSERT_EQ(full.Create(kWidth, kHeight), 0);
      root.Prepare(CTransform2D());
      root.Draw(full, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
      EXPECT_EQ(full.Row(100)[100] & 0x00FFFFFFu, 0x00FFFFFFu) << "mode " << mode << " sampling " << int{sampling};
      const CPoint2 moves[] = {{60, 90}, {61.5, 90.25}, {300, 200}};
      ExpectPartialEqualsFull(root, 4, [&](int frame) {
        const CPoint2& to = moves[static_cast<std::size_t>(frame - 1)];
        layer->SetPosition(to.x, to.y);
      });
      ASSERT_FALSE(HasFatalFailure()) << "mode " << mode << " sampling " << int{sampling};
    }
  }
}

TEST(RedrawEquivalenceTest, ATurnedLayerCutPastItsPictureRepaintsTheEdgeItRepeats) {
  // A turned layer whose source rectangle reaches past its picture repeats the picture's edge pixels there, as far
  // as the bounds of what it shows: a child that comes onto the edge changes all of them, mirrored or not, beyond
  // the pixels it covers (they were left as they were).
  for (const int flips : {0, 1, 2, 3}) {
    for (const std::uint8_t sampling : {std::uint8_t{0}, std::uint8_t{1}}) {
      SCOPED_TRACE("flips " + std::to_string(flips) + " sampling " + std::to_string(sampling));
      CColorNode root(0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1);
      root.Reset();
      root.Start();
      auto* layer = scenetest::AddStarted<CBufferNode>(root, "layer", 300, 300, 0, 51, 20, sampling, 0xFF000000u, 1);
      layer->SetAngle(20);
      layer->SetFlipH((flips & 1) != 0);
      layer->SetFlipV((flips & 2) != 0);
      layer->SetSourceRectValues(MakeIntValue(8), MakeIntValue(11), MakeIntValue(177), MakeIntValue(41));
      // Children off the picture at either corner: the layer's content is the whole picture.
      scenetest::AddStarted<CColorNode>(*layer, "before", -20, -20, 0, 5, 5, 0xFF0000FFu, 1);
      scenetest::AddStarted<CColorNode>(*layer, "after", 60, 30, 0, 5, 5, 0xFF0000FFu, 1);
      auto* bar = scenetest::AddStarted<CColorNode>(*layer, "bar", 200, 200, 1, 17, 81, 0x807C9C01u, 1);
      const CPoint2 moves[] = {{16, 18.25}, {40, 2}, {49, -70}};
      ExpectPartialEqualsFull(root, 4, [&](int frame) {
        const CPoint2& to = moves[static_cast<std::size_t>(frame - 1)];
        bar->SetPosition(to.x, to.y);
      });
      ASSERT_FALSE(HasFatalFailure());
    }
  }
}

namespace {

class SubtreeRedrawEquivalenceTest : public scenetest::StageTreeTest<400, 300> {
 protected:
  CImageNode* AddPicture(CNodeBase& parent, const std::string& name, int x, int y, int depth, bool alpha) {
    auto owned = std::make_unique<CImageNode>(x, y, depth, 1, std::uint8_t{0});
    owned->SetImage(Picture(48, 40, alpha, static_cast<std::uint32_t>(name.size() * 31u + x)));
    CImageNode* image = owned.get();
    parent.AddChildByPath(name, std::move(owned));
    image->Reset();
    image->Start();
    return image;
  }
};

}  // namespace

TEST_F(SubtreeRedrawEquivalenceTest, LayersCopiesAndNestedStagesRepaintLikeAFullRedraw) {
  using scenetest::AddStarted;
  auto* group = AddStarted<CNode>(root_, "group", 30, 40, 2);
  std::vector<CNodeBase*> movers{group};
  std::vector<CImageNode*> pictures{AddPicture(*group, "a", 0, 0, 0, false), AddPicture(*group, "b", 30, 20, 1, true)};
  auto* layer = AddStarted<CBufferNode>(root_, "layer", 150, 20, 1, 160, 120, std::uint8_t{0}, 0xFF204060u, 1);
  movers.push_back(layer);
  movers.push_back(AddStarted<CColorNode>(*layer, "red", 10, 10, 0, 40, 30, 0xFFFF0000u, 1));
  movers.push_back(AddStarted<CColorNode>(*layer, "glass", 60, 40, 1, 50, 50, 0x8000FF00u, 1));
  auto* copy = AddStarted<CCopyNode>(root_, "copy", 220, 170, 3, std::string("group"));
  movers.push_back(copy);
  auto* nested = AddStarted<CSubStage>(root_, "nested", 10, 170, 0, 200, 100, CPath(), CScriptCommand());
  movers.push_back(nested);
  pictures.push_back(AddPicture(*nested, "back", 0, 0, -1, false));
  pictures.push_back(AddPicture(*nested, "front", 20, 10, 1, true));
  // Opaque pictures on top hide parts of the others; they stop and start covering without moving.
  pictures.push_back(AddPicture(root_, "top", 120, 100, 5, false));
  pictures.push_back(AddPicture(root_, "under", 100, 90, -1, false));
  for (CImageNode* picture : pictures) {
    movers.push_back(picture);
  }
  std::mt19937 random(20261216u);
  const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Frame();
  ASSERT_NO_FATAL_FAILURE(ExpectScreenIsAFullDraw());
  for (int frame = 1; frame < 80; ++frame) {
    for (int change = uniform(1, 3); change > 0; --change) {
      CNodeBase* node = movers[static_cast<std::size_t>(uniform(0, static_cast<int>(movers.size()) - 1))];
      CImageNode* picture = pictures[static_cast<std::size_t>(uniform(0, static_cast<int>(pictures.size()) - 1))];
      switch (uniform(0, 5)) {
        case 0:
        case 1:
          node->SetPosition(node->GetPosX() + uniform(-20, 20), node->GetPosY() + uniform(-15, 15));
          break;
        case 2:
          node->SetOpacity(uniform(0, 2) == 0 ? 0.5 : 1.0);
          break;
        case 3:
          picture->SetCover(!picture->IsCover());
          break;
        case 4:
          picture->SetBlendMode(uniform(0, 2) == 0 ? 2 : 1);
          break;
        default:
          node->SetDepth(uniform(-2, 6));
          break;
      }
    }
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectScreenIsAFullDraw()) << "frame " << frame;
  }
}

namespace {

// A snapshot shown in another node's cross-fade takes a new picture: of another size, or of the same size with
// other content in the same buffer.
struct RecaptureCase {
  const char* name;
  int width;
  int height;
  int newWidth;
  int newHeight;
  // The snapshot is the mask of a universal transit half way through, not the picture faded to.
  bool mask;
};

}  // namespace

TEST_F(SubtreeRedrawEquivalenceTest, CrossFadesFollowTheSnapshotsTheyShow) {
  using scenetest::AddStarted;
  const RecaptureCase cases[] = {
      {"shrinks until the fading picture covers", 250, 200, 200, 150, false},
      {"grows past the fading picture", 200, 150, 250, 200, false},
      {"changes its content", 200, 150, 200, 150, false},
      {"changes its content as a mask", 200, 150, 200, 150, true},
  };
  std::uint32_t seed = 1;
  for (const RecaptureCase& c : cases) {
    // What the snapshot captures lies off the screen: only the fading node shows it.
    auto* source = AddStarted<CColorNode>(root_, "source", kWidth + 10, 0, 0, 300, 250, 0xFF3050A0u, 1);
    auto* shot = AddStarted<CSnapshotNode>(root_, "shot", kWidth + 10, 0, 0, 1, std::uint8_t{0});
    const auto capture = [&](int width, int height) {
      CScriptCommand request("Snapshot");
      request.AddString("select", "source");
      request.AddInt("x", kWidth + 10);
      request.AddInt("w", width);
      request.AddInt("h", height);
      shot->Request(request);
    };
    capture(c.width, c.height);
    CImageNode* other = AddPicture(root_, "other", kWidth + 10, 0, 0, false);
    other->SetImage(Picture(c.width, c.height, false, seed++));
    other->Start();
    CImageNode* fading = AddPicture(root_, "fading", 20, 30, 1, false);
    fading->SetImage(Picture(200, 150, false, seed++));
    fading->Start();
    CScriptValue shotValue;
    shotValue.SetDecor(CDecorRef(shot));
    CScriptValue otherValue;
    otherValue.SetDecor(CDecorRef(other));
    if (c.mask) {
      CUniversalTransitAction transit(100, otherValue, 0, 0, shotValue, 0, 0, 0.5, 0.5, nullptr, 16);
      fading->AddAction(&transit);
    } else {
      CTransitAction transit(100, shotValue, 0, 0, 0.0, 1.0, nullptr);
      fading->AddAction(&transit);
    }
    fading->UpdateActions(100);
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectScreenIsAFullDraw()) << c.name;
    source->SetColor(0xFFC08020u);
    capture(c.newWidth, c.newHeight);
    Frame();
    EXPECT_NO_FATAL_FAILURE(ExpectScreenIsAFullDraw()) << c.name;
    for (const char* name : {"fading", "other", "shot", "source"}) {
      root_.DeleteByPath(name);
    }
    root_.DeleteRemoved();
    Frame();
  }
}

TEST_F(SubtreeRedrawEquivalenceTest, AStoppedBlurRepaintsTheAreaItSpilledInto) {
  auto* blurred = AddPicture(root_, "blurred", 100, 100, 1, false);
  CBlurAction blur(100, CBlurAction::kBox, true, 12, 12, 12, 12, 1.0, 1.0, nullptr);
  blurred->AddAction(&blur);
  blurred->UpdateActions(100);
  Frame();
  ASSERT_NO_FATAL_FAILURE(ExpectScreenIsAFullDraw());
  blurred->StopAllActions();
  Frame();
  ASSERT_NO_FATAL_FAILURE(ExpectScreenIsAFullDraw());
}
