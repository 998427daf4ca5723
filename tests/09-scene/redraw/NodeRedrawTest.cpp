// The node side of partial redraw: what a change makes dirty, what opaque nodes hide, and the draw list's order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/redraw/CNodeLinkSet.h"
#include "09-scene/redraw/CSceneRedraw.h"

namespace {

// A colour rectangle that records the clip of every paint.
class Recorder : public CColorNode {
 public:
  Recorder(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t w, std::int32_t h, std::uint32_t colour)
      : CColorNode(x, y, depth, w, h, colour, 1) {}
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                std::int32_t flags) override {
    clips.push_back(clip);
    CColorNode::DrawSelf(target, parentMatrix, clip, flags);
  }
  std::vector<CRect> clips;
};

class NodeRedrawTest : public testing::Test {
 protected:
  void SetUp() override {
    root_.Reset();
    root_.Start();
    redraw_.Init(800, 600);
    redraw_.MarkAllDirty();
    ASSERT_EQ(back_.Create(800, 600), 0);
  }

  template <class Node, class... Args>
  Node* Add(const char* name, Args... args) {
    auto node = std::make_unique<Node>(args...);
    Node* added = node.get();
    root_.AddChildByPath(name, std::move(node));
    added->Reset();
    added->Start();
    return added;
  }

  void Frame() { redraw_.Draw(root_, back_, CRect{0, 0, 800, 600}); }

  std::vector<CRect> Runs() const {
    std::vector<CRect> runs;
    redraw_.ForEachDirtyRun([&](const CRect& run) { runs.push_back(run); });
    return runs;
  }

  CColorNode root_{0, 0, 0, 800, 600, 0xFFFFFFFFu, 1};
  CSceneRedraw redraw_;
  CPixelBuffer back_;
};

}  // namespace

TEST_F(NodeRedrawTest, AMoveRedrawsTheOldAndNewAreaAndNothingElse) {
  auto* below = Add<Recorder>("below", 0, 0, 0, 200, 200, 0x80FF0000u);
  auto* moved = Add<CColorNode>("moved", 100, 100, 1, 64, 64, 0xFF0000FFu, 1);
  Frame();
  // The first frame paints everything that shows: all of the node below but what the opaque node hides.
  CRect bounds;
  std::int64_t area = 0;
  for (const CRect& clip : below->clips) {
    bounds = CRect::Union(bounds, clip);
    area += std::int64_t{clip.right - clip.left} * (clip.bottom - clip.top);
  }
  EXPECT_EQ(bounds, (CRect{0, 0, 200, 200}));
  EXPECT_EQ(area, 200 * 200 - 64 * 64);

  below->clips.clear();
  Frame();
  EXPECT_TRUE(redraw_.IsClean()) << "nothing changed";
  EXPECT_TRUE(below->clips.empty());

  moved->SetPosition(110, 100);
  Frame();
  EXPECT_EQ(Runs(), (std::vector<CRect>{{100, 100, 174, 164}}));
  EXPECT_EQ(redraw_.GetDirtyBounds(), (CRect{100, 100, 174, 164}));
  // The opaque node now hides the rest of the runs from the node below it.
  CRect painted;
  for (const CRect& clip : below->clips) {
    painted = CRect::Union(painted, clip);
  }
  EXPECT_EQ(painted, (CRect{100, 100, 110, 164}));
}

TEST_F(NodeRedrawTest, ANodeMostlyHiddenByAnOpaqueOneAboveItPaintsOnlyWhatShows) {
  // Painting the bounds of what shows would paint the hidden middle too; the parts that show are painted instead,
  // each once, and the picture is the one a full draw gives.
  auto* under = Add<Recorder>("under", 100, 100, 0, 300, 200, 0x8000FF00u);
  Add<CColorNode>("over", 150, 125, 1, 200, 150, 0xFF0000FFu, 1);
  Frame();
  const CRect hidden{150, 125, 350, 275};
  std::int64_t area = 0;
  for (std::size_t i = 0; i < under->clips.size(); ++i) {
    const CRect& clip = under->clips[i];
    CRect overlap;
    EXPECT_FALSE(CRect::Intersect(clip, hidden, overlap)) << i;
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(CRect::Intersect(clip, under->clips[j], overlap)) << i << " " << j;
    }
    area += std::int64_t{clip.right - clip.left} * (clip.bottom - clip.top);
  }
  EXPECT_EQ(area, 300 * 200 - 200 * 150);

  CPixelBuffer full;
  ASSERT_EQ(full.Create(800, 600), 0);
  root_.Draw(full, CTransform2D(), CRect{0, 0, 800, 600}, 1);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      ASSERT_EQ(back_.Row(y)[x] & 0x00FFFFFFu, full.Row(y)[x] & 0x00FFFFFFu) << x << ", " << y;
    }
  }
}

TEST_F(NodeRedrawTest, AChangeHiddenBehindAnOpaqueNodeIsNotRedrawn) {
  auto* hidden = Add<Recorder>("hidden", 120, 110, 0, 50, 50, 0xFF00FF00u);
  Add<CColorNode>("cover", 100, 75, 1, 300, 225, 0xFF000000u, 1);
  Frame();
  hidden->clips.clear();
  hidden->SetColor(0xFF00FFFFu);
  hidden->SetPosition(130, 120);
  Frame();
  EXPECT_TRUE(redraw_.IsClean());
  EXPECT_TRUE(hidden->clips.empty());
}

TEST_F(NodeRedrawTest, ATranslucentNodeOverAnOpaqueOneListsBothOpaqueFirstInPaintOrder) {
  auto* opaque = Add<CColorNode>("opaque", 0, 0, 0, 100, 100, 0xFF000000u, 1);
  auto* translucent = Add<CColorNode>("translucent", 25, 25, 1, 50, 50, 0x80FFFFFFu, 1);
  CNodeLinkSet set;
  set.AddRegion(CRect{0, 0, 100, 100});
  const CTransform2D identity;
  root_.CollectDrawList(identity, set, nullptr);
  std::vector<std::pair<const CNodeBase*, CRect>> entries;
  for (const CNodeLinkSet::Entry& entry : set.GetEntries()) {
    entries.emplace_back(entry.record->node, entry.clip);
  }
  // Entries run front to back; painting takes them from the last.
  ASSERT_EQ(entries.size(), 2u) << "the root is hidden under the opaque node";
  EXPECT_EQ(entries[0], std::make_pair(static_cast<const CNodeBase*>(translucent), CRect{25, 25, 75, 75}));
  EXPECT_EQ(entries[1], std::make_pair(static_cast<const CNodeBase*>(opaque), CRect{0, 0, 100, 100}));
  EXPECT_TRUE(set.IsRegionEmpty());
}

TEST_F(NodeRedrawTest, ARegionDrawPaintsOnlyInsideItsRectangle) {
  Add<CColorNode>("red", 0, 0, 0, 100, 100, 0xFFFF0000u, 1);
  ASSERT_EQ(back_.CreateFilled(800, 600, 0xFF000000u), 0);
  const CTransform2D identity;
  root_.DrawRegion(back_, identity, CRect{90, 90, 110, 110}, 1);
  EXPECT_EQ(back_.Row(95)[95], 0xFFFF0000u);
  EXPECT_EQ(back_.Row(105)[105], 0xFFFFFFFFu);
  EXPECT_EQ(back_.Row(80)[80], 0xFF000000u);
}
