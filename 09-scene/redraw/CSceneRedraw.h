#pragma once

#include <cstdint>
#include <vector>

#include "02-base/math/CRect.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/redraw/CDirtyGrid.h"
#include "09-scene/redraw/CNodeLinkSet.h"

class CPixelBuffer;

// One stage's partial redraw, frame by frame: the changed areas of the tree are gathered into a grid of 100 x 75
// tiles (opaque nodes hide changes beneath them), joined into runs, and only the nodes that show inside the runs
// paint there, back to front. Presenting then copies only the runs.
//
// The tree is walked once a frame: the walk that gathers the changed areas also lists the nodes in front-to-back
// order, with what each answered about covering its area, and clears each node's dirty state once it is read. The
// draw list is then built from that list, without a second walk of the tree. A node whose class walks its subtree
// its own way is listed, and cleared after painting, as a whole subtree.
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
  const CDirtyGrid& GetGrid() const { return grid_; }

 private:
  // A node of the front-to-back list: its own entry, or (subtree) its whole subtree's.
  struct Listed {
    CNodeBase* node = nullptr;
    std::size_t parentMatrix = 0;  // index in matrices_
    bool subtree = false;
    // Whether area holds the node's own area. Nodes met before anything was found dirty leave it to the draw list:
    // in a frame where nothing changed it is never needed.
    bool hasArea = false;
    CNodeBase::OwnArea area;
  };
  // A new entry at the end of the list, without an area.
  Listed& AddListed(CNodeBase& node, std::size_t parentIndex, bool subtree);

  // The node's changed areas, its children's, then its opaque area; when listed (every ancestor is active) the
  // node is listed after its children, which the walk lists only when the node is active too. parentMatrix is
  // matrices_[parentIndex], held by the caller so that matrices_ may grow.
  void Walk(CNodeBase& node, const CTransform2D& parentMatrix, std::size_t parentIndex, const CRect& clip, bool listed);

  CDirtyGrid grid_;
  CNodeLinkSet drawList_;
  std::vector<Listed> listed_;
  // The matrices the walk hands to children, one per node with children (kept from frame to frame).
  std::vector<CTransform2D> matrices_;
  // The nodes that walked their subtree themselves, for their ClearDirty after painting.
  std::vector<CNodeBase*> ownWalks_;
  CRect dirtyBounds_;
  CRect previousDirtyBounds_;
  bool allDirty_ = false;
};
