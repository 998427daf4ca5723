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
  remaining_.Clear();
  records_.Clear();
  entries_.Clear();
  pieces_.Clear();
}

CNodeLinkSet::Record* CNodeLinkSet::AddDrawRecord(CNodeBase* node, const CTransform2D& parentMatrix, bool opaque) {
  return &*records_.PushBack(Record{node, parentMatrix, opaque});
}

void CNodeLinkSet::AddDrawEntry(const CRect& rect, const Record* record) { entries_.PushBack(Entry{record, rect}); }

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
  // The parts outside r go in front of the old rectangles, which are then dropped from the back.
  const std::size_t count = remaining_.size();
  auto q = remaining_.begin();
  for (std::size_t i = 0; i < count; ++i, ++q) {
    const CRect rect = *q;
    const bool overlap = rect.left < r.right && rect.top < r.bottom && r.left < rect.right && r.top < rect.bottom;
    if (!overlap) {
      remaining_.PushFront(rect);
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
    if (CRect::Intersect(rect, r, inside)) {
      pieces_.PushBack(inside);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    remaining_.Remove(std::prev(remaining_.end()));
  }
}

void CNodeLinkSet::DrawEntries(CPixelBuffer& target, std::int32_t flags) {
  for (auto it = entries_.end(); it != entries_.begin();) {
    --it;
    it->record->node->DrawSelf(target, it->record->parentMatrix, it->clip, flags);
  }
}
