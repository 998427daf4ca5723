#pragma once

#include <cstdint>
#include <vector>

#include "02-base/math/CRect.h"

// The screen cut into tiles that collect what must be redrawn this frame. Changed areas are added from the topmost
// node down; opaque nodes shrink the part of each tile that nodes below them can still change, so changes hidden
// behind them are not redrawn. MergeRuns then joins the dirty parts of neighbouring tiles into larger rectangles,
// along rows and then down columns.
class CDirtyGrid {
 public:
  struct Tile {
    CRect rect;            // the tile, cut to the grid
    CRect dirty;           // union of the dirty parts; empty at first
    CRect free;            // the part no opaque node has hidden yet
    bool full = false;     // the whole tile is dirty
    bool covered = false;  // an opaque node hides the whole tile
  };

  // Tiles of tileWidth x tileHeight over width x height, row by row from the top; the grid is clean. A size or
  // tile size below 1 gives a grid without tiles, which collects nothing.
  void Init(std::int32_t width, std::int32_t height, std::int32_t tileWidth, std::int32_t tileHeight);
  // Back to clean tiles with their whole area free; nothing when nothing was added since the last reset.
  void Reset();
  // Every tile dirty and covered: the next draw repaints everything.
  void MarkAllDirty();
  // The part of r that no opaque node has hidden becomes dirty; the grid stays clean when no such part is left.
  void AddRect(const CRect& r);
  // r is hidden by an opaque node: tiles it covers take no further changes, and a tile's free part shrinks when it
  // stays a rectangle. Nothing becomes dirty: a frame in which only opaque areas were added stays clean.
  void AddOpaqueRect(const CRect& r);
  // Carries each run of touching dirty parts to its rightmost tile, then down to the lowest tile of a stack.
  void MergeRuns();

  bool IsClean() const { return clean_; }
  bool HasTiles() const { return !tiles_.empty(); }
  std::int32_t GetTilesAcross() const { return tilesAcross_; }
  std::int32_t GetTilesDown() const { return tilesDown_; }
  const std::vector<Tile>& GetTiles() const { return tiles_; }
  const Tile& GetTile(std::int32_t column, std::int32_t row) const {
    return tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(tilesAcross_) +
                  static_cast<std::size_t>(column)];
  }

 private:
  // The tiles r touches, and those it holds whole, as half-open column and row ranges.
  struct TileRange {
    std::int32_t columnBegin, columnEnd, rowBegin, rowEnd;
    std::int64_t wholeColumnBegin, wholeColumnEnd, wholeRowBegin, wholeRowEnd;
    bool Holds(std::int32_t column, std::int32_t row) const {
      return column >= wholeColumnBegin && column < wholeColumnEnd && row >= wholeRowBegin && row < wholeRowEnd;
    }
  };
  TileRange RangeOf(const CRect& r) const;
  // visit(tile, whole) for every tile r touches that is neither full nor covered; whole when r holds it.
  template <class Visit>
  void ForEachOpenTile(const CRect& r, Visit visit);
  Tile& At(std::int32_t column, std::int32_t row) {
    return tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(tilesAcross_) +
                  static_cast<std::size_t>(column)];
  }

  std::int32_t tilesAcross_ = 0;
  std::int32_t tilesDown_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t tileWidth_ = 0;
  std::int32_t tileHeight_ = 0;
  // No dirty part since the last reset.
  bool clean_ = true;
  // Something (dirty or opaque) was added since the last reset.
  bool touched_ = false;
  std::vector<Tile> tiles_;
  // Per coordinate from 0 to the width (height): its column (row) rounded down and rounded up.
  std::vector<std::int32_t> columnBelow_;
  std::vector<std::int32_t> columnAbove_;
  std::vector<std::int32_t> rowBelow_;
  std::vector<std::int32_t> rowAbove_;
};
