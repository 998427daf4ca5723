#pragma once

#include "02-base/math/CMatrix4.h"
#include "09-scene/node/CNodeBase.h"

// What the 3D motions move on a 3D node: its position, rotation (radians about x, y and z), scale and origin, and
// the extent of its geometry before its transform. Every 3D node is one (its 3D side).
class I3DTransformTarget {
 public:
  virtual CVector3 GetPosition() const = 0;
  virtual CVector3 GetRotation() const = 0;
  virtual CVector3 GetScale() const = 0;
  virtual CVector3 GetOrigin() const = 0;
  virtual void SetPosition(const CVector3& value) = 0;
  virtual void SetRotation(const CVector3& value) = 0;
  virtual void SetScale(const CVector3& value) = 0;
  virtual void SetOrigin(const CVector3& value) = 0;
  // Both corners 0 without geometry.
  virtual void GetLocalBox(CVector3& minimum, CVector3& maximum) = 0;

 protected:
  ~I3DTransformTarget() = default;
};

// The node's 3D side, or null for a node that is no 3D node.
inline I3DTransformTarget* Get3DTransformTarget(CNodeBase& node) {
  return node.Is3D() ? dynamic_cast<I3DTransformTarget*>(&node) : nullptr;
}
