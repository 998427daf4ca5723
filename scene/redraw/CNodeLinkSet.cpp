#include "scene/redraw/CNodeLinkSet.h"

#include <algorithm>
#include <iterator>

#include "scene/node/CNodeBase.h"

namespace {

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
  cellsBuilt_ = false;
  remaining_.Clear();
  records_.Clear();
  entries_.Clear();
  pieces_.Clear();
}

CNodeLinkSet::Record* CNodeLinkSet::AddDrawRecord(CNodeBase* node, const CTransform2D& parentMatrix, bool opaque) {
  return &*records_.PushBack(Record{node, parentMatrix, opaque});
}

void CNodeLinkSet::AddDrawEntry(const CRect& rect, const Record* record) { entries_.PushBack(Entry{record, rect}); }

void CNodeLinkSet::BuildCells() {
  cellsBuilt_ = true;
  bounds_ = CRect();
  for (const CRect& q : remaining_) {
    bounds_ = CRect::Union(bounds_, q);
  }
  cells_.clear();
  if (bounds_.IsEmpty()) {
    return;
  }
  // Cells of 32 pixels, larger when the region is wide, so that at most 64 x 64 cells are kept.
  const std::int64_t width = std::int64_t{bounds_.right} - bounds_.left;
  const std::int64_t height = std::int64_t{bounds_.bottom} - bounds_.top;
  cellSize_ = static_cast<std::int32_t>(std::max<std::int64_t>({32, (width + 63) / 64, (height + 63) / 64}));
  cellsAcross_ = static_cast<std::int32_t>((width + cellSize_ - 1) / cellSize_);
  const auto cellsDown = static_cast<std::int32_t>((height + cellSize_ - 1) / cellSize_);
  cells_.assign(static_cast<std::size_t>(cellsAcross_) * static_cast<std::size_t>(cellsDown), 0);
  for (const CRect& q : remaining_) {
    const std::int32_t left = static_cast<std::int32_t>((std::int64_t{q.left} - bounds_.left) / cellSize_);
    const std::int32_t right = static_cast<std::int32_t>((std::int64_t{q.right} - bounds_.left - 1) / cellSize_);
    const std::int32_t top = static_cast<std::int32_t>((std::int64_t{q.top} - bounds_.top) / cellSize_);
    const std::int32_t bottom = static_cast<std::int32_t>((std::int64_t{q.bottom} - bounds_.top - 1) / cellSize_);
    for (std::int32_t y = top; y <= bottom; ++y) {
      for (std::int32_t x = left; x <= right; ++x) {
        cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cellsAcross_) + static_cast<std::size_t>(x)] = 1;
      }
    }
  }
}

bool CNodeLinkSet::Touches(const CRect& r) {
  if (!cellsBuilt_) {
    BuildCells();
  }
  CRect inside;
  if (!CRect::Intersect(r, bounds_, inside)) {
    return false;
  }
  const std::int32_t left = static_cast<std::int32_t>((std::int64_t{inside.left} - bounds_.left) / cellSize_);
  const std::int32_t right = static_cast<std::int32_t>((std::int64_t{inside.right} - bounds_.left - 1) / cellSize_);
  const std::int32_t top = static_cast<std::int32_t>((std::int64_t{inside.top} - bounds_.top) / cellSize_);
  const std::int32_t bottom = static_cast<std::int32_t>((std::int64_t{inside.bottom} - bounds_.top - 1) / cellSize_);
  bool anyCell = false;
  for (std::int32_t y = top; y <= bottom && !anyCell; ++y) {
    for (std::int32_t x = left; x <= right && !anyCell; ++x) {
      anyCell = cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cellsAcross_) + static_cast<std::size_t>(x)] != 0;
    }
  }
  return anyCell && std::any_of(remaining_.begin(), remaining_.end(), [&r](const CRect& q) {
    return q.left < r.right && q.top < r.bottom && r.left < q.right && r.top < q.bottom;
  });
}

const CPooledList<CRect>& CNodeLinkSet::ClipToRegion(CRect r, const CRect* clip, bool opaque) {
  pieces_.Clear();
  if (r.IsEmpty() || (clip != nullptr && !CRect::Intersect(r, *clip, r))) {
    return pieces_;
  }
  if (opaque) {
    SubtractAndCollect(r);
  } else {
    for (const CRect& q : remaining_) {
      CRect piece;
      if (CRect::Intersect(q, r, piece)) {
        pieces_.PushBack(piece);
      }
    }
  }
  MergeRects(pieces_);
  return pieces_;
}

void CNodeLinkSet::SubtractAndCollect(const CRect& r) {
  // Each remaining rectangle that r overlaps gives its part inside r to the pieces and is replaced by its parts
  // outside r (below, right, left, above); the others stay as they are.
  for (auto q = remaining_.begin(); q != remaining_.end();) {
    const CRect rect = *q;
    const bool overlap = rect.left < r.right && rect.top < r.bottom && r.left < rect.right && r.top < rect.bottom;
    if (!overlap) {
      ++q;
      continue;
    }
    if (r.bottom < rect.bottom) {
      remaining_.PushFront(CRect{rect.left, r.bottom, rect.right, rect.bottom});
    }
    const std::int32_t top = std::max(rect.top, r.top);
    const std::int32_t bottom = std::min(rect.bottom, r.bottom);
    if (rect.left <= r.right && r.right < rect.right) {
      remaining_.PushFront(CRect{r.right, top, rect.right, bottom});
    }
    if (rect.left < r.left && r.left <= rect.right) {
      remaining_.PushFront(CRect{rect.left, top, r.left, bottom});
    }
    if (rect.top < r.top && r.top <= rect.bottom) {
      remaining_.PushFront(CRect{rect.left, rect.top, rect.right, r.top});
    }
    CRect inside;
    CRect::Intersect(rect, r, inside);
    pieces_.PushBack(inside);
    q = remaining_.Remove(q);
  }
}

void CNodeLinkSet::DrawEntries(CPixelBuffer& target, std::int32_t flags) {
  for (auto it = entries_.end(); it != entries_.begin();) {
    --it;
    it->record->node->DrawSelf(target, it->record->parentMatrix, it->clip, flags);
  }
}
