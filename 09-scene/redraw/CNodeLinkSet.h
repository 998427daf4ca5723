#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "02-base/math/CRect.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/redraw/CPooledList.h"

class CNodeBase;
class CPixelBuffer;

// The draw list of one redraw: the front-to-back walk of the tree (CNodeBase::CollectDrawList) records, for every
// node that shows inside the region still to paint, the pieces it shows; opaque nodes take their area out of what
// the nodes below them can show. Painting then runs the entries from the last to the first, that is back to front,
// each node painting only inside its pieces.
//
// The region is kept as one array of rectangles per rectangle it was given (a dirty run), with a coarse map that
// tells, per cell, which of those runs cover it, so that the many nodes far from the region pass after a test or
// two and the others look only at the runs near them, however finely opaque nodes have cut the region.
class CNodeLinkSet {
 public:
  struct Record {
    CNodeBase* node = nullptr;
    CTransform2D parentMatrix;  // the matrix the node received
    // The node's PaintMatrix(parentMatrix) when the node keeps it until the entries are painted, or null.
    const CTransform2D* paint = nullptr;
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

  // Adds a rectangle (in screen pixels) to the region to paint; an empty one is ignored.
  void AddRegion(const CRect& rect);
  // Whether nothing of the region is left: opaque nodes have hidden all of it.
  bool IsRegionEmpty() const { return regionCount_ == 0; }
  // The rectangles left of the region.
  std::vector<CRect> GetRegion() const;
  const std::vector<Entry>& GetEntries() const { return entries_; }
  bool IsCollecting() const { return collect_; }
  // Empties the region and the lists (their links are kept for the next walk).
  void Clear();

  Record* AddDrawRecord(CNodeBase* node, const CTransform2D& parentMatrix, const CTransform2D* paint, bool opaque);
  void AddDrawEntry(const CRect& rect, const Record* record);

  // Whether r overlaps the region. The first call of a walk notes which coarse cells the region holds; the region
  // may only shrink from then on (until Clear).
  bool Touches(const CRect& r);
  // The pieces of r (cut to clip when given) that show through the region: per given rectangle, the bounds of what
  // shows through it, or the parts that show when the bounds would hold many pixels that opaque nodes above hide;
  // merged. The pieces never overlap. An opaque r also takes its area out of the region. The result lives until the
  // next call.
  const std::vector<CRect>& ClipToRegion(CRect r, const CRect* clip, bool opaque);

  // Every entry from the last to the first: its node paints inside the entry's rectangle.
  void DrawEntries(CPixelBuffer& target, std::int32_t flags);

 private:
  // The part of the region that came from one given rectangle.
  struct Group {
    CRect bounds;
    std::vector<CRect> rects;
  };
  // A cell's groups: bit i for group i, the last bit for every group from there on.
  using GroupMask = std::uint64_t;
  // Pixels hidden under opaque nodes above that are worth one more draw call: a node paints the parts of a run it
  // shows through when the bounds of those parts hold more hidden pixels than this for each part beyond the first.
  static constexpr std::int64_t kHiddenPixelsPerDraw = 256;
  static constexpr std::size_t kMaskBits = 64;

  // Each rectangle of the group that r overlaps is replaced by its parts outside r; the parts inside r go to
  // shownParts_.
  void SubtractAndCollect(Group& group, const CRect& r);
  // The pieces for shownParts_ (what shows of a node through one run): their bounds, or the parts themselves.
  void AddShownPieces();

  // Per cell (of 2^cellShift_ pixels, over cellBounds_), the groups whose rectangle covered it when the walk began.
  void BuildCells();
  // The groups that may overlap r: those of the cells r touches.
  GroupMask CellGroups(const CRect& r);
  // visit(group) for each group of the mask whose bounds overlap r, in the order the groups were given, until a
  // visit answers false.
  template <class Visit>
  void ForEachGroupNear(GroupMask mask, const CRect& r, Visit visit);

  bool collect_;
  bool cellsBuilt_ = false;
  CRect cellBounds_;
  int cellShift_ = 5;
  std::int32_t cellsAcross_ = 0;
  std::vector<GroupMask> cells_;
  // The rectangle Touches last looked up and its cells' groups, until the cells are built again.
  CRect touchedRect_;
  GroupMask touchedMask_ = 0;
  std::vector<Group> groups_;
  std::size_t groupCount_ = 0;  // groups_ in use; the others keep their links
  std::size_t regionCount_ = 0;
  CPooledList<Record> records_;
  std::vector<Entry> entries_;
  std::vector<CRect> pieces_;
  std::vector<CRect> shownParts_;
};

// Joins rectangles that share a whole edge (same left and right touching vertically, or same top and bottom touching
// horizontally), pass after pass until none joins.
void MergeRects(CPooledList<CRect>& list);
void MergeRects(std::vector<CRect>& list);
