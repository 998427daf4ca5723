/*
 * Shows another node again by passing a substituted parent matrix to that node's own prepare,
 * draw, hit-test and draw-list calls. Reset finds the target; before that, and after
 * StopAllActions or the target's destruction, target_ is null and only the plain node's part
 * remains. The target is not owned: the copy listens to it so that the pointer is dropped in time,
 * and every release goes through ForgetTarget.
 */
#include "09-scene/node/CCopyNode.h"

#include "02-base/errors/ErrorReport.h"
#include "09-scene/redraw/PaintedRect.h"

namespace {

constexpr int kCopyNodeFileId = 20031;
constexpr int kNotFoundLine = 53;
constexpr int kAncestorLine = 58;

}  // namespace

CCopyNode::CCopyNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::string targetPath)
    : CNode(x, y, depth), targetPath_(std::move(targetPath)) {}

// A clone is not registered with any target; its own Reset has to find one.
CCopyNode::CCopyNode(const CCopyNode& other) : CNode(other), targetPath_(other.targetPath_) {}

CCopyNode::~CCopyNode() { ForgetTarget(); }

void CCopyNode::ForgetTarget() {
  // The test allows repeated calls, as when the destructor follows StopAllActions. The listener is
  // removed first because that still needs the pointer.
  if (target_ != nullptr) {
    target_->RemoveListener(this);
    target_ = nullptr;
  }
}

void CCopyNode::Reset() {
  ResetState();
  // The old target goes before the search, so a second reset leaves no double registration and a
  // failed one leaves target_ null.
  ForgetTarget();
  CNodeBase* base = GetRelative(kRelativeNearestHost);
  CNodeBase* found = base != nullptr ? base->ResolvePath(targetPath_) : nullptr;
  if (found == nullptr) {
    RaiseInternalError(kCopyNodeFileId, kNotFoundLine);
  }
  // Showing itself or a node that holds it would draw forever.
  if (found == this || found->IsAncestorOf(this)) {
    RaiseInternalError(kCopyNodeFileId, kAncestorLine);
  }
  target_ = found;
  target_->AddListener(this);
}

void CCopyNode::StopAllActions() {
  ForgetTarget();
  CNode::StopAllActions();
}

void CCopyNode::OnNodeDestroyed(CNodeBase* node) {
  if (node == target_) {
    // Marks the copy changed, since what it showed is gone. Notices about other nodes are ignored.
    SetChanged();
    ForgetTarget();
  }
}

CTransform2D CCopyNode::SubstitutedMatrix(const CTransform2D& parentMatrix) {
  CTransform2D targetLocal;
  CTransform2D own;
  // Needs a target; the callers test for it. With plain moves, a target at (100, 50) and a copy at
  // (10, 20), the target's point (5, 5) goes to (105, 55) by its own placement, back to (5, 5) by
  // the undo, then to (15, 25) by the copy, before the parent matrix applies.
  return ThenTransform(UndoPlacement(target_->ComputeContentMatrix(targetLocal)),
                       ThenTransform(ComputeContentMatrix(own), parentMatrix));
}

void CCopyNode::Prepare(const CTransform2D& parentMatrix) {
  CNode::Prepare(parentMatrix);
  if (target_ == nullptr) {
    return;
  }
  target_->Prepare(SubstitutedMatrix(parentMatrix));
  // The copy shows the target's picture: a change there is a change here.
  const bool shown = target_->IsActive();
  // Asked after the target's Prepare, so that a change marked there still counts in this frame.
  if (target_->IsChanged() || !target_->GetPendingRects().empty() || target_->IsAnyChildDirty() ||
      shown != targetShown_) {
    SetChanged();
  }
  targetShown_ = shown;
}

void CCopyNode::Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  if (target_ != nullptr && IsActive()) {
    target_->Draw(target, SubstitutedMatrix(parentMatrix), clip, flags);
  }
  // The plain node's part comes second and so lies over the target's picture.
  CNode::Draw(target, parentMatrix, clip, flags);
}

void CCopyNode::GetDrawRect(CRect* rect) {
  *rect = CRect();
  if (target_ == nullptr) {
    return;
  }
  // The target's extent where the copy shows it, in the copy's content space.
  CTransform2D targetLocal;
  // The copy's own matrix is left out, because UpdateCurrentRect applies it to this rectangle;
  // including it here would place the copy twice.
  target_->GetScreenBounds(UndoPlacement(target_->ComputeContentMatrix(targetLocal)), rect, true);
}

bool CCopyNode::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && target_ != nullptr && target_->AnyVisibleUnder(SubstitutedMatrix(parentMatrix));
}

bool CCopyNode::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  if (target_ == nullptr || !IsActive()) {
    return false;
  }
  const CTransform2D substituted = SubstitutedMatrix(parentMatrix);
  return substituted.IsVisible() && target_->HitTest(x, y, substituted, force);
}

void CCopyNode::CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) {
  CNode::CollectDrawList(parentMatrix, set, clip);
  if (target_ != nullptr && IsActive()) {
    target_->CollectDrawList(SubstitutedMatrix(parentMatrix), set, clip);
  }
}

void CCopyNode::UpdateCurrentRect(const CTransform2D& /*parentMatrix*/, const CRect* /*clip*/) {
  if (IsActive() && target_ != nullptr) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}

bool CCopyNode::IsAncestorOf(const CNodeBase* node) const {
  // Catches loops through copies: if copy A shows copy B and B's path leads to A, A answers true
  // for B and B's Reset raises the error.
  if (target_ != nullptr && (node == target_ || target_->IsAncestorOf(node))) {
    return true;
  }
  return CNode::IsAncestorOf(node);
}
