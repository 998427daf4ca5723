/*
 * Keeps the screen area still to paint as groups of rectangles, together with the list of node
 * paints that will fill it. AddRegion opens one group per rectangle; Touches is then the cheap
 * test and ClipToRegion the exact one, which also cuts an opaque node's area out of the groups so
 * that later calls see less. Records and entries added on the way are played backwards by
 * DrawEntries. Regions go in before the first query, and Clear drops records and entries together
 * because entries point at records.
 */
#include "scene/redraw/CNodeLinkSet.h"

#include <algorithm>
#include <iterator>

#include "scene/node/CNodeBase.h"

namespace {

// Only a whole shared edge counts, so the union covers exactly the two rectangles: (0,0,10,10) and
// (10,0,20,10) give (0,0,20,10).
bool Touch(const CRect& a, const CRect& b) {
  return (a.left == b.left && a.right == b.right && (a.top == b.bottom || a.bottom == b.top)) ||
         (a.top == b.top && a.bottom == b.bottom && (a.left == b.right || a.right == b.left));
}

}  // namespace

void MergeRects(CPooledList<CRect>& list) {
  if (list.size() < 2) {
    return;
  }
  bool merged = true;
  // A rectangle that grew may now match one already passed over, so passes repeat until one joins
  // nothing. Each join removes an element, so the loop ends.
  while (merged) {
    merged = false;
    for (auto a = list.begin(); a != list.end(); ++a) {
      if (a->IsEmpty()) {
        continue;
      }
      for (auto b = std::next(a); b != list.end();) {
        if (Touch(*a, *b)) {
          *a = CRect::Union(*a, *b);
          b = list.Remove(b);
          merged = true;
        } else {
          ++b;
        }
      }
    }
  }
}

void CNodeLinkSet::Clear() {
  // Group slots stay in the vector for AddRegion to reuse; only the first groupCount_ of them are
  // live.
  for (std::size_t i = 0; i < groupCount_; ++i) {
    groups_[i].rects.Clear();
  }
  groupCount_ = 0;
  regionCount_ = 0;
  cellsBuilt_ = false;
  records_.Clear();
  entries_.Clear();
  pieces_.Clear();
}

void CNodeLinkSet::AddRegion(const CRect& rect) {
  if (rect.IsEmpty()) {
    return;
  }
  if (groupCount_ == groups_.size()) {
    groups_.emplace_back();
  }
  Group& group = groups_[groupCount_++];
  // The bounds are not shrunk when rects is cut later, so they are an outer limit for quick
  // rejection, not the visible area.
  group.bounds = rect;
  group.rects.Clear();
  group.rects.PushBack(rect);
  // regionCount_ follows the number of rectangles over all live groups; SubtractAndCollect keeps
  // it in step.
  ++regionCount_;
  cellsBuilt_ = false;
}

std::vector<CRect> CNodeLinkSet::GetRegion() const {
  std::vector<CRect> region;
  for (std::size_t i = 0; i < groupCount_; ++i) {
    region.insert(region.end(), groups_[i].rects.begin(), groups_[i].rects.end());
  }
  return region;
}

CNodeLinkSet::Record* CNodeLinkSet::AddDrawRecord(CNodeBase* node, const CTransform2D& parentMatrix, bool opaque) {
  // Entries hold this pointer, so the record must keep its address until DrawEntries has run.
  return &*records_.PushBack(Record{node, parentMatrix, opaque});
}

void CNodeLinkSet::AddDrawEntry(const CRect& rect, const Record* record) { entries_.PushBack(Entry{record, rect}); }

namespace {

bool Overlap(const CRect& a, const CRect& b) {
  return a.left < b.right && a.top < b.bottom && b.left < a.right && b.top < a.bottom;
}

}  // namespace

void CNodeLinkSet::BuildCells() {
  cellsBuilt_ = true;
  cellBounds_ = CRect();
  for (std::size_t i = 0; i < groupCount_; ++i) {
    cellBounds_ = CRect::Union(cellBounds_, groups_[i].bounds);
  }
  cells_.clear();
  cellsAcross_ = 0;
  if (cellBounds_.IsEmpty()) {
    return;
  }
  // Cells of 32 pixels, larger over a wide region, so that at most 64 x 64 cells are kept.
  const std::int64_t width = std::int64_t{cellBounds_.right} - cellBounds_.left;
  const std::int64_t height = std::int64_t{cellBounds_.bottom} - cellBounds_.top;
  // A width of 1920 keeps cells of 32, 60 across; a width of 4000 needs cells of 63, 64 across.
  cellSize_ = static_cast<std::int32_t>(std::max<std::int64_t>({32, (width + 63) / 64, (height + 63) / 64}));
  cellsAcross_ = static_cast<std::int32_t>((width + cellSize_ - 1) / cellSize_);
  const auto cellsDown = static_cast<std::size_t>((height + cellSize_ - 1) / cellSize_);
  cells_.assign(static_cast<std::size_t>(cellsAcross_) * cellsDown, 0);
  for (std::size_t i = 0; i < groupCount_; ++i) {
    const CRect& q = groups_[i].bounds;
    const auto left = static_cast<std::int32_t>((std::int64_t{q.left} - cellBounds_.left) / cellSize_);
    // Right and bottom edges are exclusive, hence the minus 1: an edge at offset 32 with cells of
    // 32 ends in cell 0.
    const auto right = static_cast<std::int32_t>((std::int64_t{q.right} - cellBounds_.left - 1) / cellSize_);
    const auto top = static_cast<std::int32_t>((std::int64_t{q.top} - cellBounds_.top) / cellSize_);
    const auto bottom = static_cast<std::int32_t>((std::int64_t{q.bottom} - cellBounds_.top - 1) / cellSize_);
    for (std::int32_t y = top; y <= bottom; ++y) {
      std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(y) * cellsAcross_ + left, right - left + 1, 1);
    }
  }
}

// False is certain, true only a hint: cells are marked from whole group bounds and stay marked
// when the region is cut.
bool CNodeLinkSet::AnyCell(const CRect& r) const {
  CRect inside;
  // Cutting to the cell bounds also keeps the indexes below inside the grid.
  if (!CRect::Intersect(r, cellBounds_, inside)) {
    return false;
  }
  const auto left = static_cast<std::int32_t>((std::int64_t{inside.left} - cellBounds_.left) / cellSize_);
  const auto right = static_cast<std::int32_t>((std::int64_t{inside.right} - cellBounds_.left - 1) / cellSize_);
  const auto top = static_cast<std::int32_t>((std::int64_t{inside.top} - cellBounds_.top) / cellSize_);
  const auto bottom = static_cast<std::int32_t>((std::int64_t{inside.bottom} - cellBounds_.top - 1) / cellSize_);
  for (std::int32_t y = top; y <= bottom; ++y) {
    const auto row = cells_.begin() + static_cast<std::ptrdiff_t>(y) * cellsAcross_;
    if (std::find(row + left, row + right + 1, 1) != row + right + 1) {
      return true;
    }
  }
  return false;
}

bool CNodeLinkSet::Touches(const CRect& r) {
  if (!cellsBuilt_) {
    BuildCells();
  }
  if (!AnyCell(r)) {
    return false;
  }
  for (std::size_t i = 0; i < groupCount_; ++i) {
    const Group& group = groups_[i];
    if (Overlap(group.bounds, r) &&
        std::any_of(group.rects.begin(), group.rects.end(), [&r](const CRect& q) { return Overlap(q, r); })) {
      return true;
    }
  }
  return false;
}

const CPooledList<CRect>& CNodeLinkSet::ClipToRegion(CRect r, const CRect* clip, bool opaque) {
  pieces_.Clear();
  // The clip is applied first, so an opaque node takes away only the area it may paint.
  if (r.IsEmpty() || (clip != nullptr && !CRect::Intersect(r, *clip, r))) {
    return pieces_;
  }
  for (std::size_t i = 0; i < groupCount_; ++i) {
    Group& group = groups_[i];
    if (!Overlap(group.bounds, r)) {
      continue;
    }
    // One piece per run: the bounds of what shows through it. The pixels of the bounds that opaque nodes above
    // hide are painted again by those nodes, which paint later; nothing outside the run is touched.
    CRect shown;
    if (opaque) {
      shown = SubtractAndCollect(group, r);
    } else {
      for (const CRect& q : group.rects) {
        CRect piece;
        if (CRect::Intersect(q, r, piece)) {
          shown = CRect::Union(shown, piece);
        }
      }
    }
    if (!shown.IsEmpty()) {
      pieces_.PushBack(shown);
    }
  }
  // Neighbouring runs can give pieces with a common edge; joined, they become one piece for the
  // node.
  MergeRects(pieces_);
  return pieces_;
}

// Cuts r out of the group's rectangles and returns the bounds of what was cut. Taking
// (40,40,60,60) from (0,0,100,100) leaves four parts: (0,60,100,100), (60,40,100,60), (0,40,40,60)
// and (0,0,100,40).
CRect CNodeLinkSet::SubtractAndCollect(Group& group, const CRect& r) {
  CRect taken;
  CPooledList<CRect>& rects = group.rects;
  // New parts go in front of q, so this forward loop does not meet them; they lie outside r and
  // need no cut.
  for (auto q = rects.begin(); q != rects.end();) {
    const CRect rect = *q;
    if (!Overlap(rect, r)) {
      ++q;
      continue;
    }
    // The parts outside r, each pushed in front: below, right, left, above.
    const std::size_t before = rects.size();
    if (r.bottom < rect.bottom) {
      rects.PushFront(CRect{rect.left, r.bottom, rect.right, rect.bottom});
    }
    // The side parts span only the rows shared with r, so they do not overlap the parts above and
    // below.
    const std::int32_t top = std::max(rect.top, r.top);
    const std::int32_t bottom = std::min(rect.bottom, r.bottom);
    if (rect.left <= r.right && r.right < rect.right) {
      rects.PushFront(CRect{r.right, top, rect.right, bottom});
    }
    if (rect.left < r.left && r.left <= rect.right) {
      rects.PushFront(CRect{rect.left, top, r.left, bottom});
    }
    if (rect.top < r.top && r.top <= rect.bottom) {
      rects.PushFront(CRect{rect.left, rect.top, rect.right, r.top});
    }
    regionCount_ += rects.size() - before;
    CRect inside;
    CRect::Intersect(rect, r, inside);
    taken = CRect::Union(taken, inside);
    q = rects.Remove(q);
    --regionCount_;
  }
  return taken;
}

void CNodeLinkSet::DrawEntries(CPixelBuffer& target, std::int32_t flags) {
  for (auto it = entries_.end(); it != entries_.begin();) {
    --it;
    it->record->node->DrawSelf(target, it->record->parentMatrix, it->clip, flags);
  }
}
