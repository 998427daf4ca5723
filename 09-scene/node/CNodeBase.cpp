/*
 * Holds the scene tree together: matrices, start and suspend state, drawing, hit tests, subtree
 * queries and teardown. children_ owns the children by name and drawOrder_ lists them for
 * painting, so both must change together. Removal takes two steps: RemoveAllChildren finalises the
 * children and parks them in removed_, and DeleteRemoved frees them later. Setters invalidate
 * first, then store the value, then call UpdateTransform to mark the subtree. Two matrices recur:
 * the local one, which children inherit, and the content one, which adds the origin shift for the
 * node's own picture.
 */
#include "09-scene/node/CNodeBase.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/MathConstants.h"
#include "05-script/CScriptContext.h"

namespace {

constexpr int kNodeBaseFileId = 20033;
constexpr int kProtectedLine = 155;
constexpr int kRelativeCodeLine = 807;
constexpr std::int32_t kMirrorLevel = 500;

// The matrix that keeps a point where it is, at full opacity.
CTransform2D Identity() { return CTransform2D(); }

// Drops the shift but keeps scale and rotation, for bounds measured relative to the node's own
// position.
CTransform2D WithoutTranslation(CTransform2D m) {
  m.m20 = 0.0;
  m.m21 = 0.0;
  return m;
}

CRect Mapped(CRect rect, const CTransform2D& m) {
  TransformRect(rect, m);
  return rect;
}

}  // namespace

CNodeBase::CNodeBase(std::int32_t x, std::int32_t y, std::int32_t depth)
    : placement_(static_cast<double>(x), static_cast<double>(y)), depth_(depth) {}

// The list is written by hand, so a new field that a copy should take over must be added here.
// Children, name, parent, listeners and the finalised mark are not taken over.
CNodeBase::CNodeBase(const CNodeBase& other)
    : languageLevel_(other.languageLevel_),
      live_(other.live_),
      suspended_(other.suspended_),
      started_(other.started_),
      placement_(other.placement_),
      origin_(other.origin_),
      effectTransform_(other.effectTransform_),
      effectOn_(other.effectOn_),
      originOn_(other.originOn_),
      propagation_(other.propagation_),
      followTempo_(other.followTempo_),
      depth_(other.depth_),
      tempo_(other.tempo_),
      hitMode_(other.hitMode_),
      tempoRemainder_(other.tempoRemainder_),
      moveDirection_(other.moveDirection_),
      exited_(other.exited_),
      active_(other.active_),
      changed_(other.changed_),
      transformChanged_(other.transformChanged_),
      currentRect_(other.currentRect_),
      lastRect_(other.lastRect_),
      pendingRects_(other.pendingRects_),
      pendingGrown_(other.pendingGrown_),
      childRemoved_(other.childRemoved_),
      creatorHost_(other.creatorHost_),
      stage_(other.stage_),
      ownerHost_(other.ownerHost_),
      nearestHost_(other.nearestHost_),
      silent_(other.silent_),
      tracked_(other.tracked_),
      protected_(other.protected_) {}

CNodeBase::~CNodeBase() {
  live_ = false;
  suspended_ = false;
  // A destructor cannot pass an error on: a fatal box raised while the subtree is finalised (a protected node) has
  // been shown by then, and the rest is destroyed all the same.
  try {
    RemoveAllChildren();
  } catch (...) {
  }
  // RemoveAllChildren only moved the children into removed_; this is what deletes them.
  removed_.clear();
  // A node destroyed without having been finalised (a stage's root, a prototype) still tells its listeners, so
  // that no decor value keeps a pointer to freed memory.
  if (!finalized_) {
    try {
      CallListeners(true);
    } catch (...) {
    }
  }
}

// ---- Lifecycle. ----

void CNodeBase::Finalize() {
  // Set before anything else, so that the destructor does not tell the listeners a second time and
  // RemoveAllChildren of the parent does not finalise this node again.
  finalized_ = true;
  if (ownerHost_ != nullptr && tracked_) {
    ownerHost_->UnregisterNode(this);
  }
  // The listeners are told before the protected check, so they have already let go of the node
  // when that check ends the method with an error.
  CallListeners(true);
  if (protected_) {
    RaiseInternalError(kNodeBaseFileId, kProtectedLine);
  }
  try {
    GuardedWalk([](CNodeBase* child) { child->Finalize(); });
  } catch (...) {
    // An error ended the finalisation below (a script recursion refused deep down, its box is up). The children go
    // all the same, each level as the error passes it, so the teardown does not walk the whole deep tree again at
    // every level it destroys.
    try {
      RemoveAllChildren();
    } catch (...) {
    }
    throw;
  }
  // Children finalised by the walk are only detached and parked here; one that the walk did not
  // reach is finalised by this call.
  RemoveAllChildren();
}

void CNodeBase::CallListeners(bool finalised) {
  // Calls can nest when a listener triggers another notification. The list is shrunk only when the
  // count is back at 0, because erasing earlier would shift the entries under an outer loop. CDone
  // does this in its destructor, so it also happens when a listener throws.
  ++notifyingListeners_;
  struct CDone {
    CNodeBase& node;
    bool finalised;
    ~CDone() {
      if (--node.notifyingListeners_ == 0) {
        if (finalised) {
          node.listeners_.clear();
        } else {
          std::erase(node.listeners_, nullptr);
        }
      }
    }
  } done{*this, finalised};
  // Listeners may add or remove listeners while they are called.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    if (INodeListener* listener = listeners_[i]) {
      if (finalised) {
        listener->OnNodeDestroyed(this);
      } else {
        listener->OnNodeChanged(this);
      }
    }
  }
}

void CNodeBase::NotifyListeners() { CallListeners(false); }

void CNodeBase::RemoveAllChildren() {
  if (children_.empty()) {
    return;
  }
  // The children leave both containers first, so that code run by their finalisation sees a consistent tree.
  std::vector<std::unique_ptr<CNodeBase>> taken;
  taken.reserve(children_.size());
  for (auto& [name, child] : children_) {
    taken.push_back(std::move(child));
  }
  children_.clear();
  drawOrder_.clear();
  ++childrenVersion_;
  for (std::unique_ptr<CNodeBase>& child : taken) {
    CNodeBase* node = child.get();
    node->erased_ = true;
    // removed_ owns the node before its Finalize runs, so a raw pointer to it stays valid until
    // the set is emptied. If Finalize throws, the children not yet reached are destroyed with
    // taken, and their destructors tell their listeners.
    removed_.push_back(std::move(child));
    InvalidateChild(node);
    if (!node->finalized_) {
      node->Finalize();
    }
    node->Suspend();
  }
}

void CNodeBase::DeleteRemoved() {
  // Moved out first: the set is empty again before any destructor runs.
  std::vector<std::unique_ptr<CNodeBase>> doomed = std::move(removed_);
  removed_.clear();
}

// The pointer is only compared, not followed, so asking about a node that no longer exists is
// allowed. Only this node's own removed children are searched, not those further down.
bool CNodeBase::IsInRemovedSet(const CNodeBase* node) const {
  return std::any_of(removed_.begin(), removed_.end(),
                     [node](const std::unique_ptr<CNodeBase>& removed) { return removed.get() == node; });
}

void CNodeBase::ResetState() {
  finalized_ = false;
  live_ = true;
  suspended_ = false;
  started_ = false;
  effectOn_ = false;
  active_ = false;
  exited_ = false;
  changed_ = false;
  transformChanged_ = false;
  moveDirection_ = 0.0;
  currentRect_ = CRect();
  lastRect_ = CRect();
  pendingRects_.clear();
  pendingGrown_ = false;
  childRemoved_ = false;
  // Sets changed_ and transformChanged_ to true again, so a freshly reset node counts as changed
  // despite the lines above. Placement, tempo and the carried time fraction survive a reset.
  UpdateTransform();
  if (ownerHost_ != nullptr) {
    ownerHost_->RegisterNode(this);
  }
  OnStateReset();
}

// Starts this node only, and only once until it is stopped or reset. OnStart still sees started_
// false, while OnEnter and OnEntered run with the node started and active_ settled. SetStarted
// does not call those last two. A node without a parent is treated as if its parent were active.
void CNodeBase::Start() {
  if (started_) {
    return;
  }
  Invalidate(nullptr, true);
  OnStart();
  started_ = true;
  UpdateActive(parent_ != nullptr ? parent_->active_ : true);
  UpdateTransform();
  OnEnter(0);
  OnEntered(0);
}

void CNodeBase::SetStarted(bool started, bool recursive) {
  if (started != started_) {
    Invalidate(nullptr, true);
    if (started) {
      OnStart();
    } else {
      OnStop();
      // Called here on stopping and after the switch on starting, so that UpdateTransform runs
      // with started_ true in both cases.
      UpdateTransform();
    }
    started_ = started;
    UpdateActive(parent_ != nullptr ? parent_->active_ : true);
    if (started) {
      UpdateTransform();
    }
  }
  // The children are visited even if this node was already in the wanted state, since they may
  // differ from it.
  if (recursive) {
    for (auto& [name, child] : children_) {
      child->SetStarted(started, recursive);
    }
  }
}

void CNodeBase::Suspend() {
  suspended_ = true;
  for (auto& [name, child] : children_) {
    child->Suspend();
  }
}

void CNodeBase::Resume() {
  // The reverse order of Suspend: the children resume while this node still counts as suspended.
  for (auto& [name, child] : children_) {
    child->Resume();
  }
  suspended_ = false;
}

void CNodeBase::UpdateActive(bool parentActive) {
  // A started node under a stopped parent is inactive but keeps started_. When the parent starts
  // again, this pass makes the node active without starting it anew.
  active_ = started_ && parentActive;
  for (auto& [name, child] : children_) {
    child->UpdateActive(active_);
  }
}

void CNodeBase::OnAttach() {
  changed_ = true;
  for (auto& [name, child] : children_) {
    child->OnAttach();
  }
}

void CNodeBase::OnDetach() {
  for (auto& [name, child] : children_) {
    child->OnDetach();
  }
}

// Depth-first search through the subtree. A node is not its own ancestor, and null gives false.
bool CNodeBase::IsAncestorOf(const CNodeBase* node) const {
  return std::any_of(drawOrder_.begin(), drawOrder_.end(),
                     [node](const CNodeBase* child) { return child == node || child->IsAncestorOf(node); });
}

// ---- Transforms. ----

CTransform2D& CNodeBase::ComputeLocalMatrix(CTransform2D& out) {
  // Without full propagation the children inherit nothing from this node, neither place nor
  // opacity. The node's own picture is not affected, because ComputeContentMatrix has no such
  // test.
  if (!IsAllPropagation()) {
    out = Identity();
    return out;
  }
  out = placement_.GetTransform();
  if (effectOn_) {
    // ThenTransform applies its first argument first: the effect works in the node's own space,
    // and the placement then moves the result.
    out = ThenTransform(effectTransform_, out);
  }
  return out;
}

CTransform2D& CNodeBase::ComputeContentMatrix(CTransform2D& out) {
  out = placement_.GetTransform();
  if (effectOn_) {
    out = ThenTransform(effectTransform_, out);
  }
  if (originOn_) {
    // The origin shift comes before effect and placement, so both work around the origin. With
    // origin (10, 5), stored as (-10, -5), no effect, scale 1, angle 0 and position (100, 50), the
    // picture point (10, 5) goes to (0, 0) and then to (100, 50).
    out = ThenTransform(origin_.GetTransform(), out);
  }
  return out;
}

CTransform2D& CNodeBase::GetLocalMatrix(CTransform2D& out) { return ComputeLocalMatrix(out); }

void CNodeBase::LocalToGlobal(double& x, double& y, CNodeBase* /*child*/) {
  CTransform2D local;
  ComputeLocalMatrix(local).TransformPoint(x, y);
  if (parent_ != nullptr) {
    parent_->LocalToGlobal(x, y, this);
  }
}

// Shared climb for the global and the target matrix: own local matrix first, then whatever the
// parent answers for the same question. At the root, above keeps its default value and changes
// nothing.
CTransform2D& CNodeBase::ThroughParent(CTransform2D& out, ParentMatrix parentMatrix) {
  CTransform2D local;
  ComputeLocalMatrix(local);
  CTransform2D above;
  if (parent_ != nullptr) {
    (parent_->*parentMatrix)(above, this);
  }
  out = ThenTransform(local, above);
  return out;
}

CTransform2D& CNodeBase::GetGlobalMatrix(CTransform2D& out, CNodeBase* /*child*/) {
  return ThroughParent(out, &CNodeBase::GetGlobalMatrix);
}

CTransform2D& CNodeBase::GetTargetMatrix(CTransform2D& out, CNodeBase* /*child*/) {
  return ThroughParent(out, &CNodeBase::GetTargetMatrix);
}

// Multiplies into the caller's value, which must therefore start at 1.0: 0.5 under a parent with
// 0.5 gives 0.25.
void CNodeBase::GetGlobalOpacity(double& inout, CNodeBase* /*child*/) {
  CTransform2D local;
  inout *= ComputeLocalMatrix(local).opacity;
  if (parent_ != nullptr) {
    parent_->GetGlobalOpacity(inout, this);
  }
}

// The climb ends at the first node that does not follow the tempo above it. The overload without
// arguments multiplies the whole chain regardless: a node with tempo 2 that does not follow a root
// with tempo 0.5 gives 2 here and 1 there.
void CNodeBase::GetGlobalTempo(double& inout) {
  inout *= tempo_;
  if (followTempo_ && parent_ != nullptr) {
    parent_->GetGlobalTempo(inout);
  }
}

CTransform2D& CNodeBase::ComputeGlobalMatrix(CTransform2D& out) {
  return ThroughParent(out, &CNodeBase::GetGlobalMatrix);
}

CTransform2D& CNodeBase::ComputeScreenMatrix(CTransform2D& out) {
  CTransform2D content;
  // The content matrix is used for the node itself and the global matrix for the parents, because
  // an origin shifts a node's own picture but is not inherited through the matrix.
  ComputeContentMatrix(content);
  CTransform2D above;
  if (parent_ != nullptr) {
    parent_->GetGlobalMatrix(above, this);
  }
  out = ThenTransform(content, above);
  return out;
}

double CNodeBase::GetGlobalTempo() { return tempo_ * (parent_ != nullptr ? parent_->GetGlobalTempo() : 1.0); }

bool CNodeBase::IsGloballyVisible() {
  if (!active_) {
    return false;
  }
  double opacity = 1.0;
  GetGlobalOpacity(opacity, nullptr);
  return std::fabs(opacity) >= math::kNearZero;
}

std::uint32_t CNodeBase::ScaleElapsed(std::uint32_t ms) {
  if (ownerHost_ != nullptr) {
    const std::int32_t overridden = ownerHost_->OverrideElapsed(this, ms);
    // -1 means that the host does not interfere. An overriding answer is final: tempo and the
    // carried fraction are left untouched.
    if (overridden != -1) {
      // Any other negative answer gives no time rather than a wrapped one.
      return static_cast<std::uint32_t>(std::max(overridden, 0));
    }
  }
  if (tempo_ == 1.0 && followTempo_) {
    return ms;
  }
  double factor = tempo_;
  if (!followTempo_) {
    const double global = (parent_ != nullptr ? parent_->GetGlobalTempo() : 1.0) * tempo_;
    if (global != 0.0) {
      factor = tempo_ / global;
    }
  }
  // The fraction is carried over so that rounding loses no time. At tempo 0.5 with followTempo_
  // set, two frames of 15 give 7.5, so 7 with 0.5 kept, and then 8.0, so 8: together 15 out of 30.
  tempoRemainder_ += static_cast<double>(ms) * factor;
  // A negative or unreadable tempo gives no time rather than a wrapped count.
  if (!(tempoRemainder_ >= 0.0)) {
    tempoRemainder_ = 0.0;
    return 0;
  }
  // The cap is the largest 32-bit count; converting a larger double would be undefined. Time above
  // the cap stays in the remainder.
  const double whole = std::min(std::floor(tempoRemainder_), 4294967295.0);
  tempoRemainder_ -= whole;
  return static_cast<std::uint32_t>(whole);
}

// The result can be null when the link is not set. An unknown code raises an internal error, which
// does not return.
CNodeBase* CNodeBase::GetRelative(std::int32_t code) {
  switch (code) {
    case kRelativeSelf:
      return this;
    case kRelativeNearestHost: {
      CScriptContext* host = GetNearestHost();
      return host != nullptr ? host->GetRootNode() : nullptr;
    }
    case kRelativeOwnerHost:
      return ownerHost_ != nullptr ? ownerHost_->GetRootNode() : nullptr;
    case kRelativeStageRoot:
      return stage_ != nullptr ? stage_->GetRootNode() : nullptr;
    default:
      RaiseInternalError(kNodeBaseFileId, kRelativeCodeLine);
  }
}

// ---- Setters. ----

void CNodeBase::SetPosition(double x, double y) {
  if (x == placement_.GetX() && y == placement_.GetY()) {
    return;
  }
  // Must come before the change, while placement_ still describes the old place. The other setters
  // keep the same order, and their early return spares the subtree when nothing changes.
  Invalidate(nullptr, true);
  placement_.SetPosition(x, y);
  UpdateTransform();
}

void CNodeBase::SetScale(double scaleX, double scaleY) {
  // Below this level a negative scale is raised to 0, so -1 makes the node vanish; from 500 on, -1
  // is stored as given.
  if (languageLevel_ < kMirrorLevel) {
    scaleX = std::max(scaleX, 0.0);
    scaleY = std::max(scaleY, 0.0);
  }
  if (scaleX == placement_.GetScaleX() && scaleY == placement_.GetScaleY()) {
    return;
  }
  Invalidate(nullptr, true);
  placement_.SetScale(scaleX, scaleY);
  UpdateTransform();
}

void CNodeBase::SetAngle(double degrees) {
  if (degrees == placement_.GetAngle()) {
    return;
  }
  Invalidate(nullptr, true);
  placement_.SetAngle(degrees);
  UpdateTransform();
}

void CNodeBase::SetOpacity(double opacity) {
  // Clamped before the comparison, so asking for 1.5 on a fully opaque node changes nothing.
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == placement_.GetOpacity()) {
    return;
  }
  Invalidate(nullptr, true);
  placement_.SetOpacity(opacity);
  UpdateTransform();
}

void CNodeBase::SetOrigin(double originX, double originY) {
  const double oldX = -origin_.GetX();
  const double oldY = -origin_.GetY();
  if (originX == oldX && originY == oldY) {
    return;
  }
  Invalidate(nullptr, true);
  originOn_ = originX != 0.0 || originY != 0.0;
  // Stored negated, which is why the old values above are read with a minus sign.
  origin_.SetPosition(-originX, -originY);
  UpdateTransform();
  // The children do not inherit the origin, so they are moved by hand to keep their place on the
  // picture. Going from origin 10 to 30 shifts the picture 20 to the left, and each child by 10 -
  // 30 = -20.
  if (propagation_[0]) {
    GuardedWalk([&](CNodeBase* child) {
      child->SetPosition(child->GetPosX() + (oldX - originX), child->GetPosY() + (oldY - originY));
    });
  }
}

void CNodeBase::SetEffectTransform(const CTransform2D& transform) {
  // While the effect is off, the matrices ignore the transform, so it can be stored without
  // invalidating anything.
  if (!effectOn_) {
    effectTransform_ = transform;
    return;
  }
  Invalidate(nullptr, true);
  effectTransform_ = transform;
  UpdateTransform();
}

void CNodeBase::SetEffectTransformOn(bool on) {
  if (on == effectOn_) {
    return;
  }
  Invalidate(nullptr, true);
  effectOn_ = on;
  UpdateTransform();
}

// Marks the whole subtree, because the place of a child on the screen depends on each node above
// it.
void CNodeBase::UpdateTransform() {
  for (auto& [name, child] : children_) {
    child->UpdateTransform();
  }
  changed_ = true;
  transformChanged_ = true;
}

// ---- Draw and hit testing. ----

void CNodeBase::Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  if (!active_) {
    return;
  }
  // Takes the parent's matrix, not the children's, and runs first, so that the children are
  // painted over the node.
  DrawSelf(target, parentMatrix, clip, flags);
  if (drawOrder_.empty()) {
    return;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  // By index: a class's painting must not invalidate the walk.
  for (std::size_t i = 0; i < drawOrder_.size(); ++i) {
    drawOrder_[i]->Draw(target, childMatrix, clip, flags);
  }
}

bool CNodeBase::IsHitEnabled(const CTransform2D& parentMatrix) {
  return hitMode_ != kHitNone && IsVisibleUnder(parentMatrix);
}

bool CNodeBase::HitTest(double x, double y, const CTransform2D& parentMatrix, bool force) {
  // force overrides the hit mode but not inactivity. Either condition closes the whole subtree,
  // not just this node.
  if ((!force && hitMode_ == kHitNone) || !active_) {
    return false;
  }
  if (!drawOrder_.empty()) {
    CTransform2D local;
    const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
    // Backwards through the draw order: what was painted last lies on top and is asked first. The
    // node itself lies under its children and comes last.
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
      if ((*it)->HitTest(x, y, childMatrix, force)) {
        return true;
      }
    }
  }
  return HitTestSelf(x, y, parentMatrix, force);
}

bool CNodeBase::PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) {
  if ((!force && hitMode_ == kHitNone) || !active_) {
    return false;
  }
  if (!drawOrder_.empty()) {
    CTransform2D local;
    if (PickChild(x, y, ThenTransform(ComputeLocalMatrix(local), parentMatrix), force, path)) {
      return true;
    }
  }
  // A hit on the node itself leaves path as it is; the name is added by the parent in PickChild.
  return HitTestSelf(x, y, parentMatrix, force);
}

bool CNodeBase::PickChild(double x, double y, const CTransform2D& childMatrix, bool force, std::string& path) {
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    if ((*it)->PickNode(x, y, childMatrix, force, path)) {
      // The path grows from the inside out: the parent of the hit node writes "button", the level
      // above makes it "panel/button". The node where the search began is not named, and the
      // caller must pass an empty string.
      path = path.empty() ? (*it)->name_ : (*it)->name_ + "/" + path;
      return true;
    }
  }
  return false;
}

// ---- Subtree action queries. ----

bool CNodeBase::IsActingTree(std::int32_t kind, bool honourSilent) {
  // A silent node hides its children's actions as well as its own. GetRestActionTimeTree does so
  // without being asked.
  if (honourSilent && silent_) {
    return false;
  }
  for (auto& [name, child] : children_) {
    if (child->IsActingTree(kind, honourSilent)) {
      return true;
    }
  }
  return IsActing(kind);
}

bool CNodeBase::TestActionFlagTree(std::int32_t kind, bool honourSilent) {
  if (honourSilent && silent_) {
    return false;
  }
  for (auto& [name, child] : children_) {
    if (child->TestActionFlagTree(kind, honourSilent)) {
      return true;
    }
  }
  return TestActionFlag(kind);
}

std::uint32_t CNodeBase::GetRestActionTimeTree(std::int32_t kind) {
  if (silent_) {
    return 0;
  }
  std::uint32_t rest = 0;
  for (auto& [name, child] : children_) {
    rest = std::max(rest, child->GetRestActionTimeTree(kind));
  }
  return std::max(rest, GetRestActionTime(kind));
}

// ---- Links. ----

CScriptContext* CNodeBase::GetNearestHost() {
  // The link stored on attachment; a node that has none asks upwards, the root answers its owner host.
  if (nearestHost_ != nullptr) {
    return nearestHost_;
  }
  return parent_ != nullptr ? parent_->GetNearestHost() : ownerHost_;
}

void CNodeBase::SetOwner(CScriptContext* host) {
  ownerHost_ = host;
  if (children_.empty()) {
    return;
  }
  // Asked after ownerHost_ is set, so the answer can build on the new host. It may differ from the
  // host given to this node.
  CScriptContext* childHost = GetChildOwnerHost();
  for (auto& [name, child] : children_) {
    child->SetOwner(childHost);
  }
}

void CNodeBase::SetNearestHost(CScriptContext* host) {
  nearestHost_ = host;
  if (children_.empty()) {
    return;
  }
  // Not simply host: when that is null, this looks further up, so the children store the host
  // found there.
  CScriptContext* childHost = GetNearestHost();
  for (auto& [name, child] : children_) {
    child->SetNearestHost(childHost);
  }
}

void CNodeBase::SetStage(CScriptContext* stage) {
  stage_ = stage;
  for (auto& [name, child] : children_) {
    child->SetStage(stage);
  }
}

// ---- Bounds. ----

void CNodeBase::GetSubtreeBounds(CRect* acc) {
  CTransform2D own = WithoutTranslation(placement_.GetTransform());
  if (originOn_) {
    own = ThenTransform(origin_.GetTransform(), own);
  }
  CRect local;
  GetLocalRect(&local);
  *acc = CRect::Union(*acc, Mapped(local, own));
  CTransform2D matrix;
  CollectSubtreeBounds(acc, WithoutTranslation(ComputeLocalMatrix(matrix)));
}

// Adds the descendants, not the node itself, and counts hidden ones too. Each child's rectangle
// goes through its content matrix, while its own children go through its local matrix.
void CNodeBase::CollectSubtreeBounds(CRect* acc, const CTransform2D& matrix) {
  for (CNodeBase* child : drawOrder_) {
    CRect local;
    child->GetLocalRect(&local);
    CTransform2D content;
    *acc = CRect::Union(*acc, Mapped(local, ThenTransform(child->ComputeContentMatrix(content), matrix)));
    CTransform2D childLocal;
    child->CollectSubtreeBounds(acc, ThenTransform(child->ComputeLocalMatrix(childLocal), matrix));
  }
}

void CNodeBase::GetScreenBounds(const CTransform2D& parentMatrix, CRect* acc, bool force) {
  // Decides about this node's rectangle only. The children are asked in either case, since a plain
  // group node is not visible itself but can hold visible ones.
  if (IsVisibleUnder(parentMatrix) && (force || hitMode_ != kHitNone)) {
    CRect draw;
    GetDrawRect(&draw);
    CTransform2D content;
    *acc = CRect::Union(*acc, Mapped(draw, ThenTransform(ComputeContentMatrix(content), parentMatrix)));
  }
  if (children_.empty()) {
    return;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  for (auto& [name, child] : children_) {
    child->GetScreenBounds(childMatrix, acc, force);
  }
}

void CNodeBase::GetHitBounds(const CTransform2D& parentMatrix, CRect* acc) {
  // Unlike GetScreenBounds, this takes the local rectangle instead of the draw rectangle and
  // cannot be forced past the hit mode.
  if (IsHitEnabled(parentMatrix)) {
    CRect local;
    GetLocalRect(&local);
    CTransform2D content;
    *acc = CRect::Union(*acc, Mapped(local, ThenTransform(ComputeContentMatrix(content), parentMatrix)));
  }
  if (children_.empty()) {
    return;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  for (auto& [name, child] : children_) {
    child->GetHitBounds(childMatrix, acc);
  }
}

// Stops at the first visible node found. For a plain group node the children alone decide.
bool CNodeBase::AnyVisibleUnder(const CTransform2D& parentMatrix) {
  if (IsVisibleUnder(parentMatrix)) {
    return true;
  }
  if (children_.empty()) {
    return false;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  for (auto& [name, child] : children_) {
    if (child->AnyVisibleUnder(childMatrix)) {
      return true;
    }
  }
  return false;
}
