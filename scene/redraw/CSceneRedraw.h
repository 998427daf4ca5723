#pragma once

#include <cstdint>

#include "base/math/CRect.h"
#include "scene/redraw/CDirtyGrid.h"
#include "scene/redraw/CNodeLinkSet.h"

class CNodeBase;
class CPixelBuffer;

// One stage's partial redraw, frame by frame: the changed areas of the tree are gathered into a grid of 100 x 75
// tiles (opaque nodes hide changes beneath them), joined into runs, and only the nodes that show inside the runs
// paint there, back to front. Presenting then copies only the runs.
class CSceneRedraw {
 public:
  static constexpr std::int32_t kTileWidth = 100;
  static constexpr std::int32_t kTileHeight = 75;

  // The grid for a screen of width x height; both dirty bounds become empty.
  void Init(std::int32_t width, std::int32_t height);
  // The next Draw repaints the whole screen.
  void MarkAllDirty() { allDirty_ = true; }

  // One frame: collects what changed under the root (drawn with the identity matrix inside clip), paints the runs
  // into target and clears the tree's dirty state.
  void Draw(CNodeBase& root, CPixelBuffer& target, const CRect& clip);

  // Whether the last Draw found nothing to repaint.
  bool IsClean() const { return grid_.IsClean(); }
  // The runs the last Draw painted, for presenting.
  template <class Visit>
  void ForEachDirtyRun(Visit visit) const {
    if (grid_.IsClean()) {
      return;
    }
    for (const CDirtyGrid::Tile& tile : grid_.GetTiles()) {
      if (!tile.dirty.IsEmpty()) {
        visit(tile.dirty);
      }
    }
  }
  // The rectangle holding every run of the last Draw, and of the one before.
  const CRect& GetDirtyBounds() const { return dirtyBounds_; }
  const CRect& GetPreviousDirtyBounds() const { return previousDirtyBounds_; }
  const CDirtyGrid& GetGrid() const { return grid_; }

 private:
  CDirtyGrid grid_;
  CNodeLinkSet drawList_;
  CRect dirtyBounds_;
  CRect previousDirtyBounds_;
  bool allDirty_ = false;
};
