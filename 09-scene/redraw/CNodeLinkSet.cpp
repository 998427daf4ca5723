#include "09-scene/redraw/CNodeLinkSet.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "09-scene/node/CNodeBase.h"

namespace {

bool Touch(const CRect& a, const CRect& b) {
  return (a.left == b.left && a.right == b.right && (a.top == b.bottom || a.bottom == b.top)) ||
         (a.top == b.top && a.bottom == b.bottom && (a.left == b.right || a.right == b.left));
}

}  // namespace

namespace {

template <class List, class Remove>
void MergeRectsIn(List& list, Remove remove) {
  if (list.size() < 2) {
    return;
  }
  bool merged = true;
  while (merged) {
    merged = false;
    for (auto a = list.begin(); a != list.end(); ++a) {
      if (a->IsEmpty()) {
        continue;
      }
      for (auto b = std::next(a); b != list.end();) {
        if (Touch(*a, *b)) {
          *a = CRect::Union(*a, *b);
          b = remove(b);
          merged = true;
        } else {
          ++b;
        }
      }
    }
  }
}

}  // namespace

void MergeRects(CPooledList<CRect>& list) {
  MergeRectsIn(list, [&list](CPooledList<CRect>::iterator at) { return list.Remove(at); });
}

void MergeRects(std::vector<CRect>& list) {
  MergeRectsIn(list, [&list](std::vector<CRect>::iterator at) { return list.erase(at); });
}

void CNodeLinkSet::Clear() {
  groupCount_ = 0;
  regionCount_ = 0;
  cellsBuilt_ = false;
  records_.Clear();
  entries_.clear();
  pieces_.clear();
}

void CNodeLinkSet::AddRegion(const CRect& rect) {
  if (rect.IsEmpty()) {
    return;
  }
  if (groupCount_ == groups_.size()) {
    groups_.emplace_back();
  }
  Group& group = groups_[groupCount_++];
  group.bounds = rect;
  group.rects.assign(1, rect);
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

CNodeLinkSet::Record* CNodeLinkSet::AddDrawRecord(CNodeBase* node, const CTransform2D& parentMatrix,
                                                  const CTransform2D* paint, bool opaque) {
  // Filled in place, not built on the stack and copied (small writes read back whole stall).
  Record& record = *records_.PushBack(Record{});
  record.node = node;
  record.parentMatrix = parentMatrix;
  record.paint = paint;
  record.opaque = opaque;
  return &record;
}

void CNodeLinkSet::AddDrawEntry(const CRect& rect, const Record* record) { entries_.push_back(Entry{record, rect}); }

namespace {

// The cells of 2^shift pixels from origin's top left corner that r (not empty, inside origin) touches, as inclusive
// ranges. Shifts, not divisions: this runs for every node of every frame.
struct LinkSetCellSpan {
  std::int32_t left, top, right, bottom;
};
LinkSetCellSpan LinkSetCellsOf(const CRect& r, const CRect& origin, int shift) {
  return LinkSetCellSpan{static_cast<std::int32_t>((std::int64_t{r.left} - origin.left) >> shift),
                         static_cast<std::int32_t>((std::int64_t{r.top} - origin.top) >> shift),
                         static_cast<std::int32_t>((std::int64_t{r.right} - origin.left - 1) >> shift),
                         static_cast<std::int32_t>((std::int64_t{r.bottom} - origin.top - 1) >> shift)};
}

}  // namespace

void CNodeLinkSet::BuildCells() {
  cellsBuilt_ = true;
  touchedRect_ = CRect();
  cellBounds_ = CRect();
  for (std::size_t i = 0; i < groupCount_; ++i) {
    cellBounds_ = CRect::Union(cellBounds_, groups_[i].bounds);
  }
  cells_.clear();
  cellsAcross_ = 0;
  if (cellBounds_.IsEmpty()) {
    return;
  }
  // Cells of 32 pixels, larger (by powers of two) over a wide region, so that at most 64 x 64 cells are kept.
  const std::int64_t width = std::int64_t{cellBounds_.right} - cellBounds_.left;
  const std::int64_t height = std::int64_t{cellBounds_.bottom} - cellBounds_.top;
  cellShift_ = 5;
  while ((width >> cellShift_) >= 64 || (height >> cellShift_) >= 64) {
    ++cellShift_;
  }
  const std::int64_t cellSize = std::int64_t{1} << cellShift_;
  cellsAcross_ = static_cast<std::int32_t>((width + cellSize - 1) >> cellShift_);
  const auto cellsDown = static_cast<std::size_t>((height + cellSize - 1) >> cellShift_);
  cells_.assign(static_cast<std::size_t>(cellsAcross_) * cellsDown, 0);
  for (std::size_t i = 0; i < groupCount_; ++i) {
    const GroupMask bit = GroupMask{1} << std::min(i, kMaskBits - 1);
    const LinkSetCellSpan span = LinkSetCellsOf(groups_[i].bounds, cellBounds_, cellShift_);
    for (std::int32_t y = span.top; y <= span.bottom; ++y) {
      GroupMask* row = cells_.data() + static_cast<std::ptrdiff_t>(y) * cellsAcross_;
      for (std::int32_t x = span.left; x <= span.right; ++x) {
        row[x] |= bit;
      }
    }
  }
}

CNodeLinkSet::GroupMask CNodeLinkSet::CellGroups(const CRect& r) {
  if (!cellsBuilt_) {
    BuildCells();
  }
  CRect inside;
  if (!CRect::Intersect(r, cellBounds_, inside)) {
    return 0;
  }
  const LinkSetCellSpan span = LinkSetCellsOf(inside, cellBounds_, cellShift_);
  GroupMask mask = 0;
  for (std::int32_t y = span.top; y <= span.bottom; ++y) {
    const GroupMask* row = cells_.data() + static_cast<std::ptrdiff_t>(y) * cellsAcross_;
    for (std::int32_t x = span.left; x <= span.right; ++x) {
      mask |= row[x];
    }
  }
  return mask;
}

template <class Visit>
void CNodeLinkSet::ForEachGroupNear(GroupMask mask, const CRect& r, Visit visit) {
  while (mask != 0) {
    const auto bit = static_cast<std::size_t>(std::countr_zero(mask));
    mask &= mask - 1;
    // The last bit stands for every group from there on.
    const std::size_t end = bit == kMaskBits - 1 ? groupCount_ : bit + 1;
    for (std::size_t i = bit; i < end; ++i) {
      if (CRect::Overlap(groups_[i].bounds, r) && !visit(groups_[i])) {
        return;
      }
    }
  }
}

bool CNodeLinkSet::Touches(const CRect& r) {
  bool touches = false;
  const GroupMask mask = CellGroups(r);
  // A node that touches the region is cut to it next, with the same rectangle.
  touchedRect_ = r;
  touchedMask_ = mask;
  ForEachGroupNear(mask, r, [&](const Group& group) {
    touches =
        std::any_of(group.rects.begin(), group.rects.end(), [&r](const CRect& q) { return CRect::Overlap(q, r); });
    return !touches;
  });
  return touches;
}

const std::vector<CRect>& CNodeLinkSet::ClipToRegion(CRect r, const CRect* clip, bool opaque) {
  pieces_.clear();
  if (r.IsEmpty() || (clip != nullptr && !CRect::Intersect(r, *clip, r))) {
    return pieces_;
  }
  const GroupMask mask = cellsBuilt_ && r == touchedRect_ ? touchedMask_ : CellGroups(r);
  ForEachGroupNear(mask, r, [&](Group& group) {
    // What shows through the run: the parts of r in its rectangles (which the region loses when r is opaque).
    shownParts_.clear();
    if (opaque) {
      SubtractAndCollect(group, r);
    } else {
      for (const CRect& q : group.rects) {
        CRect part;
        if (CRect::Intersect(q, r, part)) {
          shownParts_.push_back(part);
        }
      }
    }
    AddShownPieces();
    return true;
  });
  MergeRects(pieces_);
  return pieces_;
}

void CNodeLinkSet::AddShownPieces() {
  if (shownParts_.empty()) {
    return;
  }
  CRect bounds;
  std::int64_t area = 0;
  for (const CRect& part : shownParts_) {
    bounds = CRect::Union(bounds, part);
    area += std::int64_t{part.right - part.left} * (part.bottom - part.top);
  }
  // The pixels of the bounds outside the parts are hidden by opaque nodes above, which paint them later: painting
  // them here is wasted, but so is the fixed cost of a draw call per part. Either way nothing outside the run is
  // touched and no pixel is painted twice.
  const std::int64_t hidden = std::int64_t{bounds.right - bounds.left} * (bounds.bottom - bounds.top) - area;
  const auto extraDraws = static_cast<std::int64_t>(shownParts_.size() - 1);
  if (hidden <= kHiddenPixelsPerDraw * extraDraws) {
    pieces_.push_back(bounds);
    return;
  }
  pieces_.insert(pieces_.end(), shownParts_.begin(), shownParts_.end());
}

void CNodeLinkSet::SubtractAndCollect(Group& group, const CRect& r) {
  std::vector<CRect>& rects = group.rects;
  const std::size_t count = rects.size();
  std::size_t removed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const CRect rect = rects[i];
    if (!CRect::Overlap(rect, r)) {
      continue;
    }
    // The parts outside r: below, right, left, above; none of them is empty.
    const std::int32_t top = std::max(rect.top, r.top);
    const std::int32_t bottom = std::min(rect.bottom, r.bottom);
    if (r.bottom < rect.bottom) {
      rects.push_back(CRect{rect.left, r.bottom, rect.right, rect.bottom});
    }
    if (r.right < rect.right) {
      rects.push_back(CRect{r.right, top, rect.right, bottom});
    }
    if (rect.left < r.left) {
      rects.push_back(CRect{rect.left, top, r.left, bottom});
    }
    if (rect.top < r.top) {
      rects.push_back(CRect{rect.left, rect.top, rect.right, r.top});
    }
    CRect inside;
    CRect::Intersect(rect, r, inside);
    shownParts_.push_back(inside);
    // Marked empty here and dropped below: every rectangle of the region has an area.
    rects[i] = CRect();
    ++removed;
  }
  if (removed != 0) {
    std::erase_if(rects, [](const CRect& q) { return q.IsEmpty(); });
    regionCount_ = regionCount_ - count + rects.size();
  }
}

void CNodeLinkSet::DrawEntries(CPixelBuffer& target, std::int32_t flags) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    const Record& record = *it->record;
    if (record.paint != nullptr) {
      const CNodeBase::PaintInHand hand(*record.node, record.parentMatrix, *record.paint);
      record.node->DrawSelf(target, record.parentMatrix, it->clip, flags);
    } else {
      record.node->DrawSelf(target, record.parentMatrix, it->clip, flags);
    }
  }
}
