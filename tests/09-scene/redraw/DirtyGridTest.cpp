/*
 * Checks the bookkeeping that decides which parts of the screen a frame repaints. A grid of tiles
 * gathers changed and opaque rectangles and joins them into few dirty runs. A link set takes such
 * runs as its region, tells which parts of it a node shows in, and lets opaque nodes cut their
 * area out. The order of calls matters throughout: an opaque area limits the changes added after
 * it, and runs are read only once they have been merged. The pooled list is tested last, for how
 * many links it keeps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "09-scene/redraw/CDirtyGrid.h"
#include "09-scene/redraw/CNodeLinkSet.h"
#include "09-scene/redraw/CPooledList.h"

namespace {

CDirtyGrid ScreenGrid() {
  CDirtyGrid grid;
  grid.Init(800, 600, 100, 75);
  return grid;
}

// The two overloads let a test compare a result with a plain vector whichever container it comes
// in. The second hands back its argument, so a result that must outlive the statement has to be
// copied, as `pieces` is below.
std::vector<CRect> Rects(const CPooledList<CRect>& list) { return std::vector<CRect>(list.begin(), list.end()); }
const std::vector<CRect>& Rects(const std::vector<CRect>& list) { return list; }

// The empty check comes first because an inverted rectangle would otherwise give a negative area,
// or a positive one when both sides are negative.
std::int64_t AreaOf(const CRect& r) { return r.IsEmpty() ? 0 : std::int64_t{r.right - r.left} * (r.bottom - r.top); }

}  // namespace

TEST(DirtyGridTest, TilesCoverTheScreenAndTheLastOnesAreCut) {
  CDirtyGrid grid = ScreenGrid();
  EXPECT_EQ(grid.GetTilesAcross(), 8);
  EXPECT_EQ(grid.GetTilesDown(), 8);
  EXPECT_TRUE(grid.IsClean());
  EXPECT_EQ(grid.GetTile(7, 7).rect, (CRect{700, 525, 800, 600}));

  // Counts round up: 850 / 100 gives 9 columns and 610 / 75 gives 9 rows, which leaves the corner
  // tile 50 x 10 pixels.
  grid.Init(850, 610, 100, 75);
  EXPECT_EQ(grid.GetTilesAcross(), 9);
  EXPECT_EQ(grid.GetTilesDown(), 9);
  EXPECT_EQ(grid.GetTile(8, 8).rect, (CRect{800, 600, 850, 610}));
  EXPECT_EQ(grid.GetTile(8, 8).free, (CRect{800, 600, 850, 610}));

  grid.Init(0, 600, 100, 75);
  EXPECT_FALSE(grid.HasTiles());
  // Without tiles there is nothing to index, so both calls have to return without touching any.
  grid.AddRect(CRect{0, 0, 10, 10});
  grid.MergeRuns();
}

TEST(DirtyGridTest, ARectAcrossThreeTilesBecomesOneRunInTheRightmost) {
  CDirtyGrid grid = ScreenGrid();
  grid.AddRect(CRect{50, 0, 250, 75});
  EXPECT_FALSE(grid.IsClean());
  EXPECT_EQ(grid.GetTile(0, 0).dirty, (CRect{50, 0, 100, 75}));
  EXPECT_FALSE(grid.GetTile(0, 0).full);
  EXPECT_EQ(grid.GetTile(1, 0).dirty, (CRect{100, 0, 200, 75}));
  EXPECT_TRUE(grid.GetTile(1, 0).full);
  EXPECT_EQ(grid.GetTile(2, 0).dirty, (CRect{200, 0, 250, 75}));
  EXPECT_TRUE(grid.GetTile(3, 0).dirty.IsEmpty());

  // Merging moves the dirty part to the right, so a tile's dirty rectangle may now begin outside
  // the tile: tile 2 starts at 200, its run at 50.
  grid.MergeRuns();
  EXPECT_TRUE(grid.GetTile(0, 0).dirty.IsEmpty());
  EXPECT_TRUE(grid.GetTile(1, 0).dirty.IsEmpty());
  EXPECT_EQ(grid.GetTile(2, 0).dirty, (CRect{50, 0, 250, 75}));
}

TEST(DirtyGridTest, RunsAreCarriedDownToTheLowestTileOfAStack) {
  CDirtyGrid grid = ScreenGrid();
  // This covers columns 1 and 2 in rows 0 to 2. Each row first becomes a run from 100 to 300 in
  // column 2; the three equally wide runs then gather in row 2.
  grid.AddRect(CRect{100, 0, 300, 225});
  grid.MergeRuns();
  std::vector<CRect> dirty;
  for (const CDirtyGrid::Tile& tile : grid.GetTiles()) {
    if (!tile.dirty.IsEmpty()) {
      dirty.push_back(tile.dirty);
    }
  }
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_EQ(dirty[0], (CRect{100, 0, 300, 225}));
  EXPECT_EQ(grid.GetTile(2, 2).dirty, (CRect{100, 0, 300, 225}));

  // Runs of different widths stay apart.
  grid.Reset();
  // The bounds of these two would hold 100 x 150 = 15000 pixels, of which only 7500 + 3750
  // changed.
  grid.AddRect(CRect{0, 0, 100, 75});
  grid.AddRect(CRect{0, 75, 50, 150});
  grid.MergeRuns();
  EXPECT_EQ(grid.GetTile(0, 0).dirty, (CRect{0, 0, 100, 75}));
  EXPECT_EQ(grid.GetTile(0, 1).dirty, (CRect{0, 75, 50, 150}));
}

TEST(DirtyGridTest, OpaqueRectsShrinkTheFreePartOnlyWhileItStaysARectangle) {
  CDirtyGrid grid = ScreenGrid();
  grid.AddOpaqueRect(CRect{0, 0, 40, 75});
  EXPECT_EQ(grid.GetTile(0, 0).free, (CRect{40, 0, 100, 75}));
  EXPECT_TRUE(grid.IsClean()) << "an opaque area alone changes nothing on the screen";
  // Taking this out of 40..100 x 0..75 would leave a notched shape, so the free part stays as it
  // was. Keeping it too large costs some extra painting but never loses a change.
  grid.AddOpaqueRect(CRect{30, 20, 60, 40});
  EXPECT_EQ(grid.GetTile(0, 0).free, (CRect{40, 0, 100, 75}));
  // This spans the whole width of the free part, so what is left, rows 0 to 60, is still a
  // rectangle.
  grid.AddOpaqueRect(CRect{0, 60, 100, 80});
  EXPECT_EQ(grid.GetTile(0, 0).free, (CRect{40, 0, 100, 60}));

  // Changes below the opaque area are cut to the free part, also when they hold the whole tile.
  grid.AddRect(CRect{0, 0, 50, 10});
  EXPECT_EQ(grid.GetTile(0, 0).dirty, (CRect{40, 0, 50, 10}));
  EXPECT_FALSE(grid.GetTile(0, 0).full);
  grid.AddRect(CRect{0, 0, 100, 75});
  EXPECT_EQ(grid.GetTile(0, 0).dirty, (CRect{40, 0, 100, 60}));
}

TEST(DirtyGridTest, CoveredAndFullTilesTakeNoMoreChanges) {
  CDirtyGrid grid = ScreenGrid();
  // Only tiles 1 and 2 lie wholly inside. Tile 0 keeps 0..90 free and tile 3 keeps 310..400, which
  // is where the row-wide change below ends up.
  grid.AddOpaqueRect(CRect{90, 0, 310, 80});
  EXPECT_TRUE(grid.GetTile(1, 0).covered);
  EXPECT_TRUE(grid.GetTile(2, 0).covered);
  EXPECT_FALSE(grid.GetTile(3, 0).covered);
  grid.AddRect(CRect{0, 0, 800, 75});
  EXPECT_TRUE(grid.GetTile(1, 0).dirty.IsEmpty());
  EXPECT_EQ(grid.GetTile(0, 0).dirty, (CRect{0, 0, 90, 75}));
  EXPECT_EQ(grid.GetTile(3, 0).dirty, (CRect{310, 0, 400, 75}));

  // A change above an opaque node is kept: the tile is full before the opaque area arrives.
  grid.Reset();
  EXPECT_FALSE(grid.GetTile(1, 0).covered);
  EXPECT_TRUE(grid.IsClean());
  EXPECT_EQ(grid.GetTile(1, 0).free, grid.GetTile(1, 0).rect);
  grid.AddRect(CRect{100, 0, 200, 75});
  // The same area covered this tile in the first half of the test; here the change came first, so
  // the order of the two calls decides.
  grid.AddOpaqueRect(CRect{100, 0, 200, 75});
  EXPECT_TRUE(grid.GetTile(1, 0).full);
  EXPECT_FALSE(grid.GetTile(1, 0).covered);

  grid.MarkAllDirty();
  EXPECT_EQ(grid.GetTile(5, 5).dirty, grid.GetTile(5, 5).rect);
}

TEST(DirtyGridTest, RectanglesAtTheLimitsOfTheIntRange) {
  CDirtyGrid grid = ScreenGrid();
  // The width of this rectangle does not fit an int, so subtracting its edges before cutting them
  // to the screen would overflow.
  grid.AddRect(CRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  for (const CDirtyGrid::Tile& tile : grid.GetTiles()) {
    EXPECT_TRUE(tile.full);
  }
  grid.Reset();
  // Rectangles wholly off the screen, on either side, must not be pulled into the border tiles.
  grid.AddRect(CRect{-300, -300, -100, -100});
  grid.AddRect(CRect{900, 700, 1000, 800});
  grid.MergeRuns();
  for (const CDirtyGrid::Tile& tile : grid.GetTiles()) {
    EXPECT_TRUE(tile.dirty.IsEmpty());
  }
}

TEST(NodeLinkSetTest, TouchingRectanglesMergeAcrossPasses) {
  CPooledList<CRect> list;
  list.PushBack(CRect{0, 0, 100, 50});
  list.PushBack(CRect{0, 50, 100, 75});
  MergeRects(list);
  EXPECT_EQ(Rects(list), (std::vector<CRect>{{0, 0, 100, 75}}));

  // The third joins only once the first two have become one.
  list.Clear();
  // The first and last entries share the whole edge x = 50 and make 0..100 x 0..50. Only that
  // result is as wide as the middle entry, so a merge has to be followed by another look at the
  // rest.
  list.PushBack(CRect{0, 0, 50, 50});
  list.PushBack(CRect{0, 50, 100, 100});
  list.PushBack(CRect{50, 0, 100, 50});
  MergeRects(list);
  EXPECT_EQ(Rects(list), (std::vector<CRect>{{0, 0, 100, 100}}));

  list.Clear();
  list.PushBack(CRect{0, 0, 50, 50});
  // The gap from 50 to 60 keeps these apart.
  list.PushBack(CRect{60, 0, 100, 50});
  MergeRects(list);
  EXPECT_EQ(list.size(), 2u);
}

TEST(NodeLinkSetTest, AnOpaqueRectTakesItsAreaOutOfTheRegion) {
  CNodeLinkSet set;
  set.AddRegion(CRect{0, 0, 100, 100});
  set.AddRegion(CRect{200, 0, 300, 100});
  const CRect hole{25, 25, 75, 75};
  EXPECT_EQ(Rects(set.ClipToRegion(hole, nullptr, true)), (std::vector<CRect>{hole}));

  std::int64_t area = 0;
  for (const CRect& rect : set.GetRegion()) {
    CRect overlap;
    EXPECT_FALSE(CRect::Intersect(rect, hole, overlap));
    area += AreaOf(rect);
  }
  // A strip lost or counted twice in the cut would change this sum.
  EXPECT_EQ(area, 2 * 10000 - 2500);
  // Four strips around the hole, and the second run untouched.
  EXPECT_EQ(set.GetRegion().size(), 5u);

  // A translucent node sees, per run, the bounds of what shows through it, without cutting; a clip narrows them.
  const CRect clip{0, 0, 250, 100};
  const std::vector<CRect> pieces = Rects(set.ClipToRegion(CRect{0, 0, 300, 30}, &clip, false));
  std::int64_t piecesArea = 0;
  for (const CRect& piece : pieces) {
    piecesArea += AreaOf(piece);
  }
  // The first piece spans 0..100 although the hole takes 25..75 from row 25 down: bounds are
  // reported, not the exact remainder. The clip ends the second piece at 250.
  EXPECT_EQ(pieces, (std::vector<CRect>{{0, 0, 100, 30}, {200, 0, 250, 30}}));
  EXPECT_EQ(piecesArea, 30 * 100 + 30 * 50);
  EXPECT_EQ(set.GetRegion().size(), 5u);
  EXPECT_TRUE(set.ClipToRegion(CRect{10, 10, 10, 50}, nullptr, true).empty());
  EXPECT_TRUE(set.Touches(CRect{0, 0, 30, 30}));
  EXPECT_FALSE(set.Touches(CRect{30, 30, 70, 70})) << "inside the hole";
  set.ClipToRegion(CRect{0, 0, 300, 100}, nullptr, true);
  EXPECT_TRUE(set.IsRegionEmpty());
}

TEST(NodeLinkSetTest, ACutAfterTheRegionGrewSeesEveryRun) {
  // Touches remembers its lookup for the cut that follows; a region given more runs in between must not reuse it.
  CNodeLinkSet set;
  set.AddRegion(CRect{0, 0, 100, 100});
  const CRect r{0, 0, 50, 50};
  EXPECT_TRUE(set.Touches(r));
  set.AddRegion(CRect{25, 25, 75, 75});
  // Both runs hold this rectangle, and overlapping runs are each reported.
  EXPECT_EQ(set.ClipToRegion(CRect{60, 60, 70, 70}, nullptr, false).size(), 2u);
  // A lookup kept from before the second run was added would return r alone.
  EXPECT_EQ(Rects(set.ClipToRegion(r, nullptr, false)), (std::vector<CRect>{r, {25, 25, 50, 50}}));
  // Clearing must drop the remembered lookup too, since the same r is asked for again with other
  // runs in place.
  set.Clear();
  set.AddRegion(CRect{25, 25, 75, 75});
  EXPECT_EQ(Rects(set.ClipToRegion(r, nullptr, false)), (std::vector<CRect>{{25, 25, 50, 50}}));
}

TEST(NodeLinkSetTest, RunsPastTheSixtyFourthShareACellBitAndAreStillTakenApart) {
  // 100 runs of 10 x 10, 10 pixels apart: from the 64th on, a cell only says "one of the later runs".
  CNodeLinkSet set;
  std::vector<CRect> runs;
  for (int i = 0; i < 100; ++i) {
    const int left = (i % 10) * 20;
    const int top = (i / 10) * 20;
    runs.push_back(CRect{left, top, left + 10, top + 10});
    set.AddRegion(runs.back());
  }
  // These indexes lie on both sides of the point where runs begin to share a bit.
  for (const int i : {0, 62, 63, 64, 77, 99}) {
    const CRect& run = runs[static_cast<std::size_t>(i)];
    // Growing by 5 stays within the 10 pixel gap, so no neighbour is reached.
    const CRect around{run.left - 5, run.top - 5, run.right + 5, run.bottom + 5};
    EXPECT_TRUE(set.Touches(around)) << i;
    EXPECT_EQ(Rects(set.ClipToRegion(around, nullptr, false)), (std::vector<CRect>{run})) << i;
  }
  // This gap only meets the corners of runs 66 and 77; right and bottom edges are exclusive, so
  // that is no touch.
  EXPECT_FALSE(set.Touches(CRect{130, 130, 140, 140}));
  // An opaque node over two of the later runs takes out those two only.
  EXPECT_EQ(Rects(set.ClipToRegion(CRect{140, 140, 170, 150}, nullptr, true)),
            (std::vector<CRect>{runs[77], runs[78]}));
  // Run 77 covers 140..150 and run 78 covers 160..170, so the cut removes both whole and leaves no
  // slivers in the count below.
  EXPECT_FALSE(set.Touches(runs[77]));
  EXPECT_FALSE(set.Touches(runs[78]));
  EXPECT_TRUE(set.Touches(runs[76]));
  EXPECT_TRUE(set.Touches(runs[79]));
  EXPECT_EQ(set.GetRegion().size(), 98u);
}

TEST(PooledListTest, LinksAreReusedUpToThePoolLimit) {
  CPooledList<int> unlimited;
  for (int i = 0; i < 4; ++i) {
    unlimited.PushBack(i);
  }
  unlimited.Clear();
  unlimited.PushFront(7);
  // The count includes spare links: the push after the clear took one of the four instead of
  // allocating a fifth.
  EXPECT_EQ(unlimited.Allocated(), 4u);
  EXPECT_EQ(unlimited.front(), 7);

  CPooledList<int> limited(2);
  for (int i = 0; i < 4; ++i) {
    limited.PushBack(i);
  }
  // The limit does not stop pushes; it acts when links are given back. With 4 allocated against a
  // limit of 2 the removed link is freed, and clearing frees one more and keeps two.
  limited.Remove(limited.begin());
  EXPECT_EQ(limited.Allocated(), 3u);
  limited.Clear();
  EXPECT_EQ(limited.Allocated(), 2u);
  EXPECT_TRUE(limited.empty());

  limited.PushBack(1);
  limited.PushBack(2);
  const CPooledList<int> copy(limited);
  EXPECT_EQ(std::vector<int>(copy.begin(), copy.end()), (std::vector<int>{1, 2}));
}
