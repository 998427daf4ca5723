#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "02-base/math/CMatrix4.h"
#include "10-action/motion3d/I3DTransformTarget.h"

class C3DFrame;
class C3DStage;
class CAction;
class CMesh3D;
class CNodeBase;
class CTimedAction;
class CTransform2D;

// The 3D side of a 3D node: the frame it owns in its stage's renderer once attached, the transform vectors it keeps
// until then, its place in a depth-sort group, and the three channels of the 3D motions (move, zoom, rotate). Every
// 3D node class is a scene node class with this side (T3DNode); the side works on the scene node through the
// reference it was made with.
//
// The vectors and the sort key are the node's own until the frame exists; from then on the getters and setters work
// on the frame's copies and leave the node's alone, so that a clone starts from the values set before attachment.
class C3DNodeSide : public I3DTransformTarget {
 public:
  // The 3D hit modes.
  static constexpr std::int32_t kHit3DNone = 1;
  static constexpr std::int32_t kHit3DNormal = 2;
  static constexpr std::int32_t kHit3DDetail = 3;

  C3DNodeSide(const C3DNodeSide&) = delete;
  C3DNodeSide& operator=(const C3DNodeSide&) = delete;

  // The class's own frame, not yet attached: a plain frame here, a mesh in the classes that draw.
  virtual std::unique_ptr<C3DFrame> CreateFrame();
  // The extent of the node's geometry before its transform (both corners 0 without geometry).
  void GetLocalBox(CVector3& minimum, CVector3& maximum) override;

  CVector3 GetPosition() const final;
  CVector3 GetRotation() const final;
  CVector3 GetScale() const final;
  CVector3 GetOrigin() const final;
  void SetPosition(const CVector3& value) final;
  // Radians about x, y and z.
  void SetRotation(const CVector3& value) final;
  void SetScale(const CVector3& value) final;
  void SetOrigin(const CVector3& value) final;

  // The stored flag that Attach applies, and the flag applied at once to an attached frame.
  void SetSortFlag(bool flag) { sortFlag_ = flag; }
  bool GetSortFlag() const { return sortFlag_; }
  void SetSortGroup(bool flag);
  void SetSortKey(std::int32_t key);
  std::int32_t GetSortKey() const;
  // 1 None, 2 Normal, 3 Detail: into the mesh when there is one, else kept for the attachment.
  void Set3DHitMode(std::int32_t mode);
  std::int32_t Get3DHitMode() const { return hitMode_; }

  // The node's transform changed and the stage must project again.
  void Invalidate3D();

  C3DFrame* GetFrame() const { return frame_; }
  // The frame when it is a mesh.
  CMesh3D* GetMesh() const;
  CNodeBase& GetSceneNode() const { return node_; }

 protected:
  explicit C3DNodeSide(CNodeBase& node);
  // A clone's side: the other's own vectors, sort settings and hit mode; no frame, stage or running actions.
  C3DNodeSide(const C3DNodeSide& other, CNodeBase& node);
  virtual ~C3DNodeSide();

  // The reset's part: finds the stage, makes and places the frame. A node outside any 3D stage is an internal error.
  void Attach();
  // Stops the 3D channels and takes the frame out of the renderer's tree.
  void Finalize3D();
  // Categories 12 to 14 run in their channel (true); the others are left to the 2D slots (false).
  bool AddAction3D(CAction* action);
  void StepChannels(std::uint32_t ms);
  bool IsActing3D(std::int32_t kind) const;
  bool TestActionFlag3D(std::int32_t kind) const;
  std::uint32_t GetRestActionTime3D(std::int32_t kind) const;
  // The frame is drawn while the node is active.
  void SyncVisible(bool active);
  // A mesh takes the node's global opacity, in 1/255 steps rounded half up.
  void SyncOpacity(const CTransform2D& parentMatrix);

 private:
  enum Channel { kMoveChannel, kZoomChannel, kRotateChannel, kChannelCount };

  void StopChannel(Channel channel);
  // The channels a query of the kind covers: all three, the one of a 3D channel kind, or none.
  std::span<const std::unique_ptr<CTimedAction>> ChannelsOf(std::int32_t kind) const;
  void DetachFrame();
  // The frame that holds this node's frame: the parent's when the parent is a 3D node, else the renderer's root.
  C3DFrame* FindContainer() const;

  CNodeBase& node_;
  C3DFrame* frame_ = nullptr;
  C3DStage* stage_ = nullptr;
  CVector3 origin_;
  CVector3 position_;
  CVector3 rotation_;
  CVector3 scale_{1.0, 1.0, 1.0};
  bool sortFlag_ = false;
  std::int32_t sortKey_ = 0;
  std::int32_t hitMode_ = kHit3DNone;
  std::array<std::unique_ptr<CTimedAction>, kChannelCount> channels_;
};

// Whether the node is a 3D node, and its 3D side (null for every other node).
C3DNodeSide* Get3DSide(CNodeBase& node);
