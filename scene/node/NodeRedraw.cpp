// The node side of partial redraw: areas handed up before a change, and the per-frame dirty bookkeeping.

#include "scene/node/CNodeBase.h"

namespace {

// The rectangle mapped by the matrix and cut to the clip; empty when nothing is left.
CRect MapAndClip(CRect rect, const CTransform2D& matrix, const CRect* clip) {
  TransformRect(rect, matrix);
  if (clip != nullptr) {
    CRect::Intersect(rect, *clip, rect);
  }
  return rect;
}

}  // namespace

void CNodeBase::Invalidate(const CRect* clip, bool take) {
  if (children_.empty()) {
    return;
  }
  CTransform2D local;
  GetLocalMatrix(local);
  for (auto& [name, child] : children_) {
    child->AddRedrawRects(pendingRects_, local, clip, take);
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

void CNodeBase::ClearDirty() {
  if (changed_) {
    lastRect_ = currentRect_;
  }
  currentRect_ = CRect();
  pendingRects_.clear();
  changed_ = false;
  transformChanged_ = false;
  pendingGrown_ = false;
  for (auto& [name, child] : children_) {
    child->ClearDirty();
  }
}

bool CNodeBase::IsAnyChildDirty() const {
  if (!pendingRects_.empty()) {
    return true;
  }
  for (const auto& [name, child] : children_) {
    if (child->changed_ || !child->currentRect_.IsEmpty() || child->IsAnyChildDirty()) {
      return true;
    }
  }
  return false;
}

bool CNodeBase::AnyPendingGrown() const {
  if (pendingGrown_) {
    return true;
  }
  for (const auto& [name, child] : children_) {
    if (child->AnyPendingGrown()) {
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

// The dirty grid and the draw list are not built yet: until they are, nothing is collected through them and a
// region draw paints nothing.
void CNodeBase::CollectRedraw(CDirtyGrid&, const CTransform2D&, const CRect*, bool) {}
void CNodeBase::CollectDirty(CDirtyGrid&, const CTransform2D&, const CRect*) {}
void CNodeBase::CollectDrawList(const CTransform2D&, CNodeLinkSet&, const CRect*) {}
void CNodeBase::DrawRegion(CPixelBuffer&, const CTransform2D&, const CRect&, std::int32_t) {}
