#pragma once

#include <cstdint>
#include <vector>

#include "base/math/CRect.h"
#include "image/core/Transform2D.h"
#include "scene/redraw/CPooledList.h"

class CNodeBase;
class CPixelBuffer;

// The draw list of one redraw: the front-to-back walk of the tree (CNodeBase::CollectDrawList) records, for every
// node that shows inside the region still to paint, the pieces it shows; opaque nodes take their area out of what
// the nodes below them can show. Painting then runs the entries from the last to the first, that is back to front,
// each node painting only inside its pieces.
class CNodeLinkSet {
 public:
  struct Record {
    CNodeBase* node = nullptr;
    CTransform2D parentMatrix;  // the matrix the node received
    bool opaque = false;
  };
  struct Entry {
    const Record* record = nullptr;
    CRect clip;
  };

  // collect false walks and cuts the region without recording anything.
  explicit CNodeLinkSet(bool collect = true) : collect_(collect) {}
  CNodeLinkSet(const CNodeLinkSet&) = delete;
  CNodeLinkSet& operator=(const CNodeLinkSet&) = delete;

  // The part of the region that no opaque node has hidden yet, in screen pixels.
  CPooledList<CRect>& GetRemaining() { return remaining_; }
  const CPooledList<Entry>& GetEntries() const { return entries_; }
  bool IsCollecting() const { return collect_; }
  // Empties every list (their links are kept for the next walk).
  void Clear();

  Record* AddDrawRecord(CNodeBase* node, const CTransform2D& parentMatrix, bool opaque);
  void AddDrawEntry(const CRect& rect, const Record* record);

  // Whether r overlaps the remaining region. The first call of a walk notes which coarse cells the region holds;
  // the region may only shrink from then on (until Clear).
  bool Touches(const CRect& r);
  // The pieces of r (cut to clip when given) that show through the remaining region, merged; an opaque r also takes
  // its area out of the remaining region. The result lives until the next call.
  const CPooledList<CRect>& ClipToRegion(CRect r, const CRect* clip, bool opaque);

  // Every entry from the last to the first: its node paints inside the entry's rectangle.
  void DrawEntries(CPixelBuffer& target, std::int32_t flags);

 private:
  void SubtractAndCollect(const CRect& r);

  // The coarse cells (of cellSize_ pixels, over bounds_) that the region held when the walk began.
  void BuildCells();

  bool collect_;
  bool cellsBuilt_ = false;
  CRect bounds_;
  std::int32_t cellSize_ = 0;
  std::int32_t cellsAcross_ = 0;
  std::vector<std::uint8_t> cells_;
  CPooledList<CRect> remaining_;
  CPooledList<Record> records_;
  CPooledList<Entry> entries_;
  CPooledList<CRect> pieces_;
};

// Joins rectangles that share a whole edge (same left and right touching vertically, or same top and bottom touching
// horizontally), pass after pass until none joins.
void MergeRects(CPooledList<CRect>& list);
