// The node side of partial redraw: areas handed up before a change, and the per-frame dirty bookkeeping.

#include "09-scene/node/CNodeBase.h"
#include "09-scene/redraw/CDirtyGrid.h"
#include "09-scene/redraw/CNodeLinkSet.h"
#include "09-scene/redraw/PaintedRect.h"

namespace {

// The rectangle mapped by the matrix and cut to the clip; empty when nothing is left.
CRect MapAndClip(CRect rect, const CTransform2D& matrix, const CRect* clip) {
  TransformRect(rect, matrix);
  if (clip != nullptr) {
    CRect::Intersect(rect, *clip, rect);
  }
  return rect;
}

// The pixels an opaque node surely covers, cut to the clip, hide the changes below them.
void AddHiddenRect(CDirtyGrid& grid, CRect covered, const CRect* clip) {
  if (clip != nullptr) {
    CRect::Intersect(covered, *clip, covered);
  }
  grid.AddOpaqueRect(covered);
}

bool SameTransform(const CTransform2D& a, const CTransform2D& b) {
  return static_cast<const CMatrix3&>(a) == static_cast<const CMatrix3&>(b) && a.opacity == b.opacity &&
         a.translationOnly == b.translationOnly;
}

}  // namespace

CTransform2D CNodeBase::PaintMatrix(const CTransform2D& parentMatrix) {
  if (&parentMatrix == paintParent_) {
    return *paintInHand_;
  }
  CTransform2D content;
  return ThenTransform(ComputeContentMatrix(content), parentMatrix);
}

void CNodeBase::Invalidate(const CRect* clip, bool take) {
  if (children_.empty()) {
    return;
  }
  CTransform2D local;
  GetLocalMatrix(local);
  for (auto& [name, child] : children_) {
    child->AddRedrawRects(pendingRects_, ChildMatrix(*child, local), clip, take);
  }
}

void CNodeBase::AddRedrawRects(CRectList& list, const CTransform2D& parentMatrix, const CRect* clip, bool take) {
  Invalidate(nullptr, take);
  if (!lastRect_.IsEmpty()) {
    list.push_back(MapAndClip(lastRect_, parentMatrix, clip));
    if (take) {
      lastRect_ = CRect();
    }
  }
  for (const CRect& pending : pendingRects_) {
    list.push_back(MapAndClip(pending, parentMatrix, clip));
  }
  if (take) {
    pendingRects_.clear();
  }
}

void CNodeBase::ClearOwnDirty() {
  if (changed_) {
    lastRect_ = currentRect_;
    ownGeometry_.valid = false;
  }
  currentRect_ = CRect();
  pendingRects_.clear();
  changed_ = false;
  transformChanged_ = false;
  pendingGrown_ = false;
  childRemoved_ = false;
}

void CNodeBase::ClearDirty() {
  ClearOwnDirty();
  // The draw order holds the same children as the map, in a vector that is quicker to walk.
  for (CNodeBase* child : drawOrder_) {
    child->ClearDirty();
  }
}

bool CNodeBase::IsAnyChildDirty() const {
  if (!pendingRects_.empty() || childRemoved_) {
    return true;
  }
  for (const auto& [name, child] : children_) {
    if (child->changed_ || !child->currentRect_.IsEmpty() || child->IsAnyChildDirty()) {
      return true;
    }
  }
  return false;
}

void CNodeBase::CollectChildrenRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                                      bool opaquePass) {
  if (drawOrder_.empty()) {
    return;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    (*it)->CollectRedraw(grid, childMatrix, clip, opaquePass);
  }
}

void CNodeBase::CollectRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip, bool opaquePass) {
  if (!grid.HasTiles()) {
    return;
  }
  CollectOwnRedraw(grid, parentMatrix, clip);
  // The children lie above the node and are visited from the top down, so every opaque area is known before the
  // changes it hides.
  CollectChildrenRedraw(grid, parentMatrix, clip, opaquePass);
  if (opaquePass) {
    CollectOpaqueArea(grid, parentMatrix, clip);
  }
}

void CNodeBase::CollectOwnRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip) {
  CollectDirty(grid, parentMatrix, clip);
  for (const CRect& pending : pendingRects_) {
    grid.AddRect(MapAndClip(pending, parentMatrix, clip));
  }
}

void CNodeBase::CollectOpaqueArea(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                                  OwnArea* area) {
  if (area == nullptr) {
    if (!IsOpaqueUnder(parentMatrix)) {
      return;
    }
    CRect draw;
    GetDrawRect(&draw);
    CRect covered;
    if (CoveredPixels(draw, PaintMatrix(parentMatrix), covered)) {
      AddHiddenRect(grid, covered, clip);
    }
    return;
  }
  // The walk lists every node every frame, and most keep their place: their geometry is taken from the last frame.
  OwnGeometry& geometry = ownGeometry_;
  if (!geometry.valid || geometry.hasClip != (clip != nullptr) || (clip != nullptr && geometry.clip != *clip) ||
      !SameTransform(geometry.parentMatrix, parentMatrix)) {
    geometry.valid = true;
    geometry.hasClip = clip != nullptr;
    geometry.clip = clip != nullptr ? *clip : CRect();
    geometry.parentMatrix = parentMatrix;
    GetDrawRect(&geometry.draw);
    geometry.paint = PaintMatrix(parentMatrix);
    geometry.coversPixels = CoveredPixels(geometry.draw, geometry.paint, geometry.covered);
    geometry.painted = MapAndClip(geometry.draw, geometry.paint, nullptr);
  }
  // Asked with the rectangle and matrix in hand: whether the node covers may change without moving it.
  const bool covers = geometry.coversPixels && IsOpaqueUnderPaint(parentMatrix, geometry.draw, geometry.paint);
  if (covers) {
    AddHiddenRect(grid, geometry.covered, clip);
  }
  area->hasArea = !geometry.draw.IsEmpty();
  area->painted = geometry.painted;
  area->paint = &geometry.paint;
  // Only a node whose edges fall on whole pixels takes its area out of what the nodes below it show.
  area->opaque = covers && geometry.covered == geometry.painted;
}

void CNodeBase::CollectDirty(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip) {
  if (!changed_) {
    return;
  }
  UpdateCurrentRect(parentMatrix, clip);
  // The old and the new area of a changed node are both redrawn.
  if (!lastRect_.IsEmpty()) {
    grid.AddRect(MapAndClip(lastRect_, parentMatrix, clip));
  }
  if (!currentRect_.IsEmpty()) {
    grid.AddRect(MapAndClip(currentRect_, parentMatrix, clip));
  }
}

void CNodeBase::CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) {
  if (!active_ || set.IsRegionEmpty()) {
    return;
  }
  if (!drawOrder_.empty()) {
    CTransform2D local;
    const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
      (*it)->CollectDrawList(childMatrix, set, clip);
    }
  }
  CollectOwnDrawList(parentMatrix, set, clip);
}

void CNodeBase::CollectOwnDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) {
  if (!active_ || set.IsRegionEmpty()) {
    return;
  }
  CRect draw;
  GetDrawRect(&draw);
  if (draw.IsEmpty()) {
    return;
  }
  const CTransform2D paint = PaintMatrix(parentMatrix);
  const CRect painted = MapAndClip(draw, paint, nullptr);
  AddOwnDrawEntries(parentMatrix, nullptr, set, clip, painted, [&] {
    // Only a node whose edges fall on whole pixels takes its area out of what the nodes below it show.
    CRect covered;
    return IsOpaqueUnder(parentMatrix) && CoveredPixels(draw, paint, covered) && covered == painted;
  });
}

void CNodeBase::CollectOwnDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip,
                                   const OwnArea& area) {
  if (!area.hasArea || set.IsRegionEmpty()) {
    return;
  }
  AddOwnDrawEntries(parentMatrix, area.paint, set, clip, area.painted, [&area] { return area.opaque; });
}

template <class IsOpaque>
void CNodeBase::AddOwnDrawEntries(const CTransform2D& parentMatrix, const CTransform2D* paint, CNodeLinkSet& set,
                                  const CRect* clip, const CRect& painted, IsOpaque isOpaque) {
  CRect shown = painted;
  if (clip != nullptr && !CRect::Intersect(shown, *clip, shown)) {
    return;
  }
  // Most nodes lie outside the region: one pass over it before the node's own state.
  if (!set.Touches(shown) || !active_) {
    return;
  }
  if (paint != nullptr) {
    const PaintInHand hand(*this, parentMatrix, *paint);
    if (!IsVisibleUnder(parentMatrix)) {
      return;
    }
  } else if (!IsVisibleUnder(parentMatrix)) {
    return;
  }
  const bool opaque = isOpaque();
  const std::vector<CRect>& pieces = set.ClipToRegion(painted, clip, opaque);
  if (pieces.empty() || !set.IsCollecting()) {
    return;
  }
  const CNodeLinkSet::Record* record = set.AddDrawRecord(this, parentMatrix, paint, opaque);
  for (const CRect& piece : pieces) {
    set.AddDrawEntry(piece, record);
  }
}

void CNodeBase::DrawRegion(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& rect,
                           std::int32_t flags) {
  CNodeLinkSet set(true);
  set.AddRegion(rect);
  CollectDrawList(parentMatrix, set, nullptr);
  set.DrawEntries(target, flags);
}
