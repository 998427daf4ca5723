/*
 * Gathers one frame's changes tile by tile, so that only the changed parts still visible are
 * painted again. Init builds the tiles and the lookup tables; AddRect and AddOpaqueRect then turn
 * a rectangle into a tile range with RangeOf and edit the tiles still open. The two share each
 * tile's free part: an opaque rectangle cuts down only what later changes can mark, so the order
 * of the calls decides the result. MergeRuns comes after the last addition, because it moves dirty
 * parts out of their own tiles, and Reset prepares the next frame.
 */
#include "09-scene/redraw/CDirtyGrid.h"

#include <algorithm>

namespace {

// Integer division rounding toward zero, in 64 bits so that sums near the int32 limits cannot overflow.
std::int64_t Div(std::int64_t a, std::int64_t b) { return a / b; }

// For every coordinate 0..extent: the tile index rounded down and rounded up; no tables for a grid too large to
// hold them.
void FillTileTables(std::int32_t extent, std::int32_t tile, std::vector<std::int32_t>& below,
                    std::vector<std::int32_t>& above) {
  constexpr std::int32_t kLargestTable = 1 << 16;
  below.clear();
  above.clear();
  // The tables stay empty here, which sends RangeOf to its divisions.
  if (extent > kLargestTable) {
    return;
  }
  // One entry more than the extent, because an exclusive right or bottom edge may equal it.
  below.resize(static_cast<std::size_t>(extent) + 1);
  above.resize(static_cast<std::size_t>(extent) + 1);
  for (std::int32_t v = 0; v <= extent; ++v) {
    below[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(Div(v, tile));
    above[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(Div(std::int64_t{v} + tile - 1, tile));
  }
}

}  // namespace

void CDirtyGrid::Init(std::int32_t width, std::int32_t height, std::int32_t tileWidth, std::int32_t tileHeight) {
  tiles_.clear();
  columnBelow_.clear();
  columnAbove_.clear();
  rowBelow_.clear();
  rowAbove_.clear();
  clean_ = true;
  touched_ = false;
  width_ = width;
  height_ = height;
  tileWidth_ = tileWidth;
  tileHeight_ = tileHeight;
  if (width < 1 || height < 1 || tileWidth < 1 || tileHeight < 1) {
    tilesAcross_ = 0;
    tilesDown_ = 0;
    return;
  }
  // Rounded up so that a partial tile closes the grid: a width of 100 with tiles of 32 gives 4
  // columns, the last from 96 to 100.
  tilesAcross_ = static_cast<std::int32_t>(Div(std::int64_t{width} + tileWidth - 1, tileWidth));
  tilesDown_ = static_cast<std::int32_t>(Div(std::int64_t{height} + tileHeight - 1, tileHeight));
  FillTileTables(width, tileWidth, columnBelow_, columnAbove_);
  FillTileTables(height, tileHeight, rowBelow_, rowAbove_);
  tiles_.resize(static_cast<std::size_t>(tilesAcross_) * static_cast<std::size_t>(tilesDown_));
  const CRect bounds{0, 0, width, height};
  for (std::int32_t row = 0; row < tilesDown_; ++row) {
    for (std::int32_t column = 0; column < tilesAcross_; ++column) {
      Tile& tile = At(column, row);
      const std::int32_t left = column * tileWidth;
      const std::int32_t top = row * tileHeight;
      // The last tiles may end beyond the grid; cut in 64 bits.
      tile.rect =
          CRect{left, top, static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{left} + tileWidth, width)),
                static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{top} + tileHeight, height))};
      CRect::Intersect(tile.rect, bounds, tile.rect);
      tile.free = tile.rect;
    }
  }
}

void CDirtyGrid::Reset() {
  // Tests touched_, not clean_: opaque rectangles change free and covered while the grid stays
  // clean, and those must be undone too.
  if (!touched_) {
    return;
  }
  clean_ = true;
  touched_ = false;
  for (Tile& tile : tiles_) {
    tile.dirty = CRect();
    tile.free = tile.rect;
    tile.full = false;
    tile.covered = false;
  }
}

void CDirtyGrid::MarkAllDirty() {
  clean_ = false;
  touched_ = true;
  for (Tile& tile : tiles_) {
    tile.dirty = tile.rect;
    // Both flags close the tile, so additions later in the frame pass over it.
    tile.full = true;
    tile.covered = true;
  }
}

CDirtyGrid::TileRange CDirtyGrid::RangeOf(const CRect& r) const {
  TileRange range{};
  // Ordered edges keep left and top inside the tables too.
  if (r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
      static_cast<std::size_t>(r.right) < columnBelow_.size() &&
      static_cast<std::size_t>(r.bottom) < rowBelow_.size()) {
    // Inside the grid, as nearly every rectangle is: the divisions come from the tables.
    const auto left = static_cast<std::size_t>(r.left);
    const auto right = static_cast<std::size_t>(r.right);
    const auto top = static_cast<std::size_t>(r.top);
    const auto bottom = static_cast<std::size_t>(r.bottom);
    range.columnBegin = columnBelow_[left];
    range.columnEnd = columnAbove_[right];
    range.rowBegin = rowBelow_[top];
    range.rowEnd = rowAbove_[bottom];
    // The roundings swap for tiles held whole. With tiles of 32, a rectangle from 10 to 70 touches
    // columns 0 to 2 but holds only column 1: the range begins at 1 and ends before 2.
    range.wholeColumnBegin = columnAbove_[left];
    range.wholeColumnEnd = columnBelow_[right];
    range.wholeRowBegin = rowAbove_[top];
    range.wholeRowEnd = rowBelow_[bottom];
    return range;
  }
  const std::int64_t tw = tileWidth_;
  const std::int64_t th = tileHeight_;
  // Clamped because the loop indexes tiles with these values: a left of -70 divides to -2 and
  // becomes 0.
  range.columnBegin = static_cast<std::int32_t>(std::max<std::int64_t>(0, Div(r.left, tw)));
  range.columnEnd =
      static_cast<std::int32_t>(std::min<std::int64_t>(tilesAcross_, Div(std::int64_t{r.right} + tw - 1, tw)));
  range.rowBegin = static_cast<std::int32_t>(std::max<std::int64_t>(0, Div(r.top, th)));
  range.rowEnd =
      static_cast<std::int32_t>(std::min<std::int64_t>(tilesDown_, Div(std::int64_t{r.bottom} + th - 1, th)));
  // Left unclamped, since Holds only compares these with columns and rows already inside the grid.
  range.wholeColumnBegin = Div(std::int64_t{r.left} + tw - 1, tw);
  range.wholeColumnEnd = Div(r.right, tw);
  range.wholeRowBegin = Div(std::int64_t{r.top} + th - 1, th);
  range.wholeRowEnd = Div(r.bottom, th);
  return range;
}

template <class Visit>
void CDirtyGrid::ForEachOpenTile(const CRect& r, Visit visit) {
  const TileRange range = RangeOf(r);
  for (std::int32_t row = range.rowBegin; row < range.rowEnd; ++row) {
    for (std::int32_t column = range.columnBegin; column < range.columnEnd; ++column) {
      Tile& tile = At(column, row);
      if (!tile.full && !tile.covered) {
        visit(tile, range.Holds(column, row));
      }
    }
  }
}

void CDirtyGrid::AddRect(const CRect& r) {
  if (r.IsEmpty()) {
    return;
  }
  touched_ = true;
  ForEachOpenTile(r, [&](Tile& tile, bool whole) {
    // A tile held whole needs no intersection: its free part lies inside r.
    CRect part = tile.free;
    if (!whole) {
      CRect::Intersect(r, tile.free, part);
    }
    // A change wholly hidden by opaque nodes leaves the grid clean.
    if (!part.IsEmpty()) {
      // The union is a bounding box, so two small changes in opposite corners mark the area
      // between them as well.
      tile.dirty = CRect::Union(tile.dirty, part);
      clean_ = false;
    }
    // With whole, dirty now contains all of the free part, so no later change could add to it,
    // even where dirty is smaller than the tile. The comparison also catches a cut edge tile,
    // which RangeOf doesn't report as whole when r ends exactly at the grid's edge.
    tile.full = whole || tile.dirty == tile.rect;
  });
}

void CDirtyGrid::AddOpaqueRect(const CRect& r) {
  if (r.IsEmpty()) {
    return;
  }
  touched_ = true;
  ForEachOpenTile(r, [&](Tile& tile, bool whole) {
    if (whole) {
      tile.covered = true;
      return;
    }
    CRect o;
    if (!CRect::Intersect(r, tile.free, o)) {
      return;
    }
    CRect& free = tile.free;
    // The free part only shrinks when what is left stays a rectangle.
    if (o.top <= free.top && o.bottom >= free.bottom) {
      if (free.left >= o.left && free.left <= o.right) {
        free.left = o.right;
      } else if (free.right >= o.left && free.right <= o.right) {
        free.right = o.left;
      }
    } else if (o.left <= free.left && o.right >= free.right) {
      if (free.top >= o.top && free.top <= o.bottom) {
        free.top = o.bottom;
      } else if (free.bottom >= o.top && free.bottom <= o.bottom) {
        free.bottom = o.top;
      }
    }
  });
}

void CDirtyGrid::MergeRuns() {
  if (clean_) {
    return;
  }
  for (std::int32_t row = 0; row < tilesDown_; ++row) {
    for (std::int32_t column = 0; column + 1 < tilesAcross_; ++column) {
      CRect& here = At(column, row).dirty;
      CRect& right = At(column + 1, row).dirty;
      // Working left to right lets a run grow as it moves: parts 0-32, 32-64 and 64-96 of equal
      // height end as 0-96 in the third tile, the first two emptied.
      if (right.left == here.right && right.top == here.top && right.bottom == here.bottom) {
        right.left = here.left;
        here = CRect();
      }
    }
  }
  for (std::int32_t row = 0; row + 1 < tilesDown_; ++row) {
    std::int32_t column = 0;
    while (column < tilesAcross_) {
      CRect& here = At(column, row).dirty;
      std::int32_t next = column + 1;
      if (here.right != here.left) {
        // A run sits in its rightmost tile, so one with the same right edge can't lie left of this
        // column.
        for (std::int32_t below = column; below < tilesAcross_; ++below) {
          CRect& under = At(below, row + 1).dirty;
          if (under.top == here.bottom && under.left == here.left && under.right == here.right) {
            under.top = here.top;
            // Zero height empties the upper part. The joined one is visited again as the next
            // row's here, so a stack keeps sinking.
            here.top = here.bottom;
            next = below + 1;
            break;
          }
        }
      }
      column = next;
    }
  }
}
