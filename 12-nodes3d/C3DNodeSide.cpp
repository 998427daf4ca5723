/*
 * Ties a scene node to a frame in the 3D stage's renderer and runs its 3D motions. Attach finds
 * the stage, has CreateFrame make the frame, fills it from the node's stored values and hands
 * ownership to the frame tree; frame_ stays behind as a plain pointer through which later reads
 * and writes go. Changes reach the stage through Invalidate3D. Motions sit in three channels that
 * AddAction3D fills, StepChannels advances and Finalize3D ends before the frame is taken out.
 */
#include "12-nodes3d/C3DNodeSide.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "03-image/blend/TransformedDrawSetup.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/tasks/CTimedAction.h"
#include "12-nodes3d/C3DStage.h"

namespace {

constexpr int kC3DNodeSideFileId = 20133;
constexpr int kNoStageLine = 85;

}  // namespace

C3DNodeSide::C3DNodeSide(CNodeBase& node) : node_(node) {}

C3DNodeSide::C3DNodeSide(const C3DNodeSide& other, CNodeBase& node)
    : node_(node),
      origin_(other.origin_),
      position_(other.position_),
      rotation_(other.rotation_),
      scale_(other.scale_),
      sortFlag_(other.sortFlag_),
      sortKey_(other.sortKey_),
      hitMode_(other.hitMode_) {}

C3DNodeSide::~C3DNodeSide() {
  // A node normally leaves through Finalize; one destroyed while attached must not leave the renderer a frame that
  // names it.
  if (frame_ != nullptr && stage_ != nullptr) {
    if (CMesh3D* mesh = GetMesh()) {
      mesh->ownerNode = nullptr;
    }
    stage_->GetRenderer().GetRootFrame().RemoveChild(frame_);
  }
}

std::unique_ptr<C3DFrame> C3DNodeSide::CreateFrame() { return std::make_unique<C3DFrame>(); }

void C3DNodeSide::GetLocalBox(CVector3& minimum, CVector3& maximum) {
  minimum = CVector3();
  maximum = CVector3();
}

// The kind test makes the static cast valid. The result is null before attachment and for plain
// frames, so callers must test it.
CMesh3D* C3DNodeSide::GetMesh() const {
  return frame_ != nullptr && frame_->GetKind() == C3DFrame::kKindMesh ? static_cast<CMesh3D*>(frame_) : nullptr;
}

CVector3 C3DNodeSide::GetPosition() const { return frame_ != nullptr ? frame_->position : position_; }
CVector3 C3DNodeSide::GetRotation() const { return frame_ != nullptr ? frame_->rotation : rotation_; }
CVector3 C3DNodeSide::GetScale() const { return frame_ != nullptr ? frame_->scale : scale_; }
CVector3 C3DNodeSide::GetOrigin() const { return frame_ != nullptr ? frame_->origin : origin_; }

// Without a frame there is nothing to project again, so the value is just kept for Attach to copy.
// The three setters below follow the same pattern.
void C3DNodeSide::SetPosition(const CVector3& value) {
  if (frame_ == nullptr) {
    position_ = value;
    return;
  }
  Invalidate3D();
  frame_->position = value;
}

void C3DNodeSide::SetRotation(const CVector3& value) {
  if (frame_ == nullptr) {
    rotation_ = value;
    return;
  }
  Invalidate3D();
  frame_->rotation = value;
}

void C3DNodeSide::SetScale(const CVector3& value) {
  if (frame_ == nullptr) {
    scale_ = value;
    return;
  }
  Invalidate3D();
  frame_->scale = value;
}

void C3DNodeSide::SetOrigin(const CVector3& value) {
  if (frame_ == nullptr) {
    origin_ = value;
    return;
  }
  Invalidate3D();
  frame_->origin = value;
}

void C3DNodeSide::Invalidate3D() {
  node_.UpdateTransform();
  // The stage is unknown until Attach has found it.
  if (stage_ != nullptr) {
    stage_->SetChanged();
  }
}

// Only the direct parent is asked. If it is not a 3D node or has no frame, the root is the
// container, even when a 3D node stands higher up.
C3DFrame* C3DNodeSide::FindContainer() const {
  if (CNodeBase* parent = node_.GetParent()) {
    if (C3DNodeSide* side = Get3DSide(*parent); side != nullptr && side->frame_ != nullptr) {
      return side->frame_;
    }
  }
  return stage_ != nullptr ? &stage_->GetRenderer().GetRootFrame() : nullptr;
}

// Has no effect before attachment; SetSortFlag is the way to ask for a group then.
void C3DNodeSide::SetSortGroup(bool flag) {
  if (frame_ == nullptr) {
    return;
  }
  Invalidate3D();
  if (!flag) {
    frame_->sortGroup = nullptr;
    return;
  }
  C3DFrame* container = FindContainer();
  if (container == nullptr) {
    return;
  }
  // The path is the container's path plus the node's own key: under a container with {0, 3}, key 5
  // gives {0, 3, 5}. It is a copy, so a container's later key change does not reach it.
  frame_->sortPath = container->sortPath;
  frame_->sortPath.push_back(sortKey_);
  // All nested frames share the outermost group: a container already in a group passes that group
  // on, and one outside any group becomes the group itself.
  frame_->sortGroup = container->sortGroup != nullptr ? container->sortGroup : container;
}

void C3DNodeSide::SetSortKey(std::int32_t key) {
  if (frame_ == nullptr) {
    sortKey_ = key;
    return;
  }
  Invalidate3D();
  // In a grouped frame the last entry is the node's own key; those before it belong to the
  // containers.
  frame_->sortPath.back() = key;
}

std::int32_t C3DNodeSide::GetSortKey() const {
  return frame_ != nullptr && !frame_->sortPath.empty() ? frame_->sortPath.back() : sortKey_;
}

void C3DNodeSide::Set3DHitMode(std::int32_t mode) {
  if (CMesh3D* mesh = GetMesh()) {
    mesh->hitMode = mode;
    return;
  }
  hitMode_ = mode;
}

void C3DNodeSide::Attach() {
  // A second reset without a finalize in between would leave the old frame in the tree.
  DetachFrame();
  stage_ = nullptr;
  // The nearest stage above wins, at whatever depth it stands.
  for (CNodeBase* above = node_.GetParent(); above != nullptr; above = above->GetParent()) {
    if (above->GetTypeCode() == C3DStage::kTypeCode) {
      stage_ = static_cast<C3DStage*>(above);
      break;
    }
  }
  if (stage_ == nullptr) {
    RaiseInternalError(kC3DNodeSideFileId, kNoStageLine);
  }
  // frame_ is still null here, so a setter called inside CreateFrame changes the node's stored
  // vectors. They must therefore be copied after this call, not before.
  std::unique_ptr<C3DFrame> frame = CreateFrame();
  frame->origin = origin_;
  frame->position = position_;
  frame->rotation = rotation_;
  frame->scale = scale_;
  C3DFrame* parentFrame = nullptr;
  if (CNodeBase* parent = node_.GetParent()) {
    if (C3DNodeSide* side = Get3DSide(*parent)) {
      parentFrame = side->frame_;
    }
  }
  // Set before the frame enters the tree, because SetSortGroup, SetSortKey and GetMesh below all
  // work through frame_.
  frame_ = frame.get();
  const C3DFrame* container = FindContainer();
  // A node without the flag still joins when its container is in a group, so a whole subtree sorts
  // together. This needs parents to be attached before their children.
  SetSortGroup(sortFlag_ || (container != nullptr && container->sortGroup != nullptr));
  SetSortKey(sortKey_);
  if (CMesh3D* mesh = GetMesh()) {
    mesh->ownerNode = &node_;
    mesh->hitMode = hitMode_;
  }
  frame_->visible = node_.IsActive();
  if (parentFrame != nullptr) {
    // Ownership passes to the tree here and the local pointer becomes empty; use frame_ from now
    // on.
    parentFrame->AddChild(std::move(frame));
  } else {
    stage_->GetRenderer().AddFrame(std::move(frame));
  }
  Invalidate3D();
}

void C3DNodeSide::DetachFrame() {
  if (frame_ == nullptr) {
    return;
  }
  Invalidate3D();
  if (stage_ != nullptr) {
    stage_->GetRenderer().GetRootFrame().RemoveChild(frame_);
  }
  // Nothing is copied back from the frame: the getters return the stored values again, and a new
  // Attach starts from those.
  frame_ = nullptr;
}

// The motions end while the frame still exists, so what they write on finishing goes to the frame
// and not to the stored vectors that a later Attach would use.
void C3DNodeSide::Finalize3D() {
  for (Channel channel : {kMoveChannel, kZoomChannel, kRotateChannel}) {
    StopChannel(channel);
  }
  DetachFrame();
}

void C3DNodeSide::StopChannel(Channel channel) {
  // Out of the channel first: finishing runs code that may hand the node new actions.
  std::unique_ptr<CTimedAction> action = std::move(channels_[channel]);
  if (action != nullptr) {
    action->Finish(node_);
  }
}

// True means the category belongs to the 3D channels, even when the action is not a timed one and
// is dropped. The caller keeps its action, since the channel runs a copy.
bool C3DNodeSide::AddAction3D(CAction* action) {
  Channel channel;
  switch (action->GetCategory()) {
    case kActionCategoryMotion3D:
      channel = kMoveChannel;
      break;
    case kActionCategoryRotate3D:
      channel = kRotateChannel;
      break;
    case kActionCategoryZoom3D:
      channel = kZoomChannel;
      break;
    default:
      return false;
  }
  const auto* timed = dynamic_cast<const CTimedAction*>(action);
  if (timed == nullptr) {
    return true;
  }
  StopChannel(channel);
  std::unique_ptr<CTimedAction> running = timed->Copy();
  CTimedAction* started = running.get();
  // Stored before Begin, so that code run by Begin finds the new action in its channel.
  channels_[channel] = std::move(running);
  started->Begin(node_);
  // Begin may have ended or replaced the action, and started would then point to a destroyed
  // object. Comparing the addresses shows this without touching it.
  if (channels_[channel].get() != started) {
    return true;
  }
  // A step of 0 lets an action that has nothing left to run end at once instead of waiting for the
  // next StepChannels.
  started->Step(node_, 0);
  if (channels_[channel].get() == started && !started->IsRunning()) {
    StopChannel(channel);
  }
  return true;
}

void C3DNodeSide::StepChannels(std::uint32_t ms) {
  for (Channel channel : {kMoveChannel, kZoomChannel, kRotateChannel}) {
    CTimedAction* action = channels_[channel].get();
    if (action == nullptr) {
      continue;
    }
    action->Step(node_, ms);
    // The address is compared first because Step may have replaced and destroyed the action. A
    // successor in the same channel gets its first timed step in the next pass.
    if (channels_[channel].get() == action && !action->IsRunning()) {
      StopChannel(channel);
    }
  }
}

// The span looks straight into channels_ and owns nothing. An unknown kind gives an empty span, so
// the queries below answer false or 0.
std::span<const std::unique_ptr<CTimedAction>> C3DNodeSide::ChannelsOf(std::int32_t kind) const {
  switch (kind) {
    case kChannelAll:
      return channels_;
    case kChannelMove:
      return {&channels_[kMoveChannel], 1};
    case kChannelZoom:
      return {&channels_[kZoomChannel], 1};
    case kChannelRotate:
      return {&channels_[kRotateChannel], 1};
    default:
      return {};
  }
}

bool C3DNodeSide::IsActing3D(std::int32_t kind) const {
  const auto channels = ChannelsOf(kind);
  return std::any_of(channels.begin(), channels.end(), [](const std::unique_ptr<CTimedAction>& action) {
    return action != nullptr && action->IsRunning();
  });
}

bool C3DNodeSide::TestActionFlag3D(std::int32_t kind) const {
  const auto channels = ChannelsOf(kind);
  return std::any_of(channels.begin(), channels.end(), [](const std::unique_ptr<CTimedAction>& action) {
    return action != nullptr && action->IsInProgress();
  });
}

// The longest rest counts: 300 in the move channel and 120 in the zoom channel give 300.
std::uint32_t C3DNodeSide::GetRestActionTime3D(std::int32_t kind) const {
  std::uint32_t rest = 0;
  for (const std::unique_ptr<CTimedAction>& action : ChannelsOf(kind)) {
    if (action != nullptr) {
      rest = std::max(rest, action->GetRestTime());
    }
  }
  return rest;
}

void C3DNodeSide::SyncVisible(bool active) {
  // Asking for the state the frame already has causes no new projection.
  if (frame_ == nullptr || frame_->visible == active) {
    return;
  }
  frame_->visible = active;
  Invalidate3D();
}

void C3DNodeSide::SyncOpacity(const CTransform2D& parentMatrix) {
  CMesh3D* mesh = GetMesh();
  if (mesh == nullptr) {
    return;
  }
  CTransform2D local;
  const CTransform2D combined = ThenTransform(node_.ComputeLocalMatrix(local), parentMatrix);
  const std::int32_t opacity = GetTransformOpacityByte(combined);
  // Opacity is compared as a whole step, so a change too small to reach the next step costs no
  // projection.
  if (opacity != mesh->opacity) {
    mesh->opacity = opacity;
    Invalidate3D();
  }
}

// C3DNodeSide is not derived from CNodeBase, so only a dynamic cast can get from one to the other;
// Is3D spares other nodes that cast.
C3DNodeSide* Get3DSide(CNodeBase& node) { return node.Is3D() ? dynamic_cast<C3DNodeSide*>(&node) : nullptr; }
