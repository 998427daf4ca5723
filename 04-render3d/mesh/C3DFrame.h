#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "02-base/math/CMatrix4.h"
#include "02-base/math/CRect.h"

class CMesh3D;

// A node of the software renderer's frame tree: a local transform, the children it owns and the results of the
// last projection. The local matrix is T(-origin) x S(scale) x R(rotation) x T(position); a frame's world matrix
// is its local matrix times its parent's.
//
// A frame attached below a parent is owned by it. RemoveChild moves a frame to its parent's removed list, disabled;
// it stays alive there until the next PurgeRemoved (run by every preparation of the renderer) or the parent's end.
class C3DFrame {
 public:
  enum : int { kKindFrame = 1, kKindMesh = 2 };

  C3DFrame();
  virtual ~C3DFrame();
  C3DFrame(const C3DFrame&) = delete;
  C3DFrame& operator=(const C3DFrame&) = delete;

  virtual int GetVertexCount() const { return 0; }
  virtual int GetPolygonCount() const { return 0; }
  virtual int GetKind() const { return kKindFrame; }
  // Appends every enabled mesh of the subtree whose outer screen rectangle overlaps rect, children first.
  virtual void CollectMeshesInRect(const CRect& rect, std::vector<CMesh3D*>& out);

  // Takes the child, makes this frame its parent and appends it; returns the child.
  C3DFrame* AddChild(std::unique_ptr<C3DFrame> child);
  // Finds the frame among the children, depth first in list order, unlinks it from its parent, disables it and
  // moves it to the parent's removed list. False when the subtree does not hold it.
  bool RemoveChild(const C3DFrame* frame);
  // Deletes the removed frames of this frame and of every frame below.
  void PurgeRemoved();

  bool IsEnabled() const { return enabled_; }
  C3DFrame* GetParent() const { return parent_; }
  const std::vector<std::unique_ptr<C3DFrame>>& GetChildren() const { return children_; }

  // The frame's local matrix.
  CMatrix4 GetLocalMatrix() const;

  // Written by the 3D nodes. The frame and its subtree are drawn only while it and every ancestor are visible.
  bool visible = false;
  CVector3 origin;  // pivot: subtracted before scaling and rotating
  CVector3 position;
  CVector3 rotation;  // radians about x, y, z
  CVector3 scale{1.0, 1.0, 1.0};
  // The frame whose projected depth orders the items of every frame naming it, and this frame's place in that
  // group (compared element by element).
  C3DFrame* sortGroup = nullptr;
  std::vector<std::int32_t> sortPath{0};

  // Written by the renderer: x / w, y / w and the depth z of the frame's origin after the last projection or
  // matrix update; the world matrix of the last matrix update; the frame's place in the walks of its renderer's
  // preparations (growing from one preparation to the next; 0 before the first).
  CVector3 projectedOrigin;
  CMatrix4 worldMatrix;
  std::int64_t walkIndex = 0;

 private:
  bool enabled_ = true;
  C3DFrame* parent_ = nullptr;
  std::vector<std::unique_ptr<C3DFrame>> children_;
  std::vector<std::unique_ptr<C3DFrame>> removed_;
};
