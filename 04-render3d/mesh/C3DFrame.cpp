/*
 * Builds each frame's local transform and keeps the tree of owned children, where a removed frame
 * is parked rather than deleted, so pointers to it held elsewhere stay good until its parent is
 * purged or destroyed.
 */
#include "04-render3d/mesh/C3DFrame.h"

#include <algorithm>

C3DFrame::C3DFrame() = default;

C3DFrame::~C3DFrame() {
  children_.clear();
  PurgeRemoved();
}

void C3DFrame::CollectMeshesInRect(const CRect& rect, std::vector<CMesh3D*>& out) {
  if (!enabled_) {
    return;
  }
  for (const std::unique_ptr<C3DFrame>& child : children_) {
    child->CollectMeshesInRect(rect, out);
  }
}

C3DFrame* C3DFrame::AddChild(std::unique_ptr<C3DFrame> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

bool C3DFrame::RemoveChild(const C3DFrame* frame) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == frame) {
      (*it)->enabled_ = false;
      // The move leaves a null entry in children_, so it has to be erased before anything walks
      // the list again.
      removed_.push_back(std::move(*it));
      children_.erase(it);
      return true;
    }
    if ((*it)->RemoveChild(frame)) {
      return true;
    }
  }
  return false;
}

void C3DFrame::PurgeRemoved() {
  removed_.clear();
  for (const std::unique_ptr<C3DFrame>& child : children_) {
    child->PurgeRemoved();
  }
}

CMatrix4 C3DFrame::GetLocalMatrix() const {
  CMatrix4 m;
  m.Translate(-origin.x, -origin.y, -origin.z);
  m.Scale(scale.x, scale.y, scale.z);
  m.Rotate(rotation.x, rotation.y, rotation.z);
  m.Translate(position.x, position.y, position.z);
  return m;
}
