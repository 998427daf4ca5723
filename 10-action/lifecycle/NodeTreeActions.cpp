/*
 * Creates, inserts and deletes nodes below the target node. Creation clones its prototype on each
 * run, while insertion gives away the one node it holds; both then share the helper that adds,
 * resets and starts it. Deletion works by path for a string and by visiting each referenced node
 * otherwise.
 */
#include "10-action/lifecycle/NodeTreeActions.h"

#include "02-base/errors/ErrorReport.h"
#include "09-scene/node/HandlerReference.h"
#include "10-action/lifecycle/LifecycleErrors.h"

namespace {

bool VisitDelete(CNodeBase* node, void*) {
  node->DeleteByPath(std::string());
  return true;
}

// Null stays null, so an insert action can still be copied after its node has been given up.
std::unique_ptr<CNodeBase> CloneOrNull(const std::unique_ptr<CNodeBase>& node) {
  return node != nullptr ? node->Clone() : nullptr;
}

// Adds the node under the path, then resets and starts it, as the stage inserts nodes.
void InsertStarted(CNodeBase& parent, const std::string& path, std::unique_ptr<CNodeBase> node) {
  // The plain pointer is taken before the move, because node is null afterwards and the tree owns
  // the object.
  CNodeBase* added = node.get();
  parent.AddChildByPath(path, std::move(node));
  added->Reset();
  added->Start();
}

}  // namespace

CCreateAction::CCreateAction(std::string name, std::unique_ptr<CNodeBase> prototype)
    : name_(std::move(name)), prototype_(std::move(prototype)) {
  if (name_.empty()) {
    RaiseInternalError(kLifecycleFileId, kCreateEmptyNameLine);
  }
}

// A unique_ptr cannot be copied, so the copy that Clone makes needs its own deep copy of the
// prototype.
CCreateAction::CCreateAction(const CCreateAction& other)
    : CExecAction(other), name_(other.name_), prototype_(CloneOrNull(other.prototype_)) {}

void CCreateAction::Execute(CNodeBase& node) const {
  if (prototype_ != nullptr) {
    InsertStarted(node, name_, prototype_->Clone());
  }
}

CInsertNodeAction::CInsertNodeAction(std::string name, std::unique_ptr<CNodeBase> node)
    : name_(std::move(name)), node_(std::move(node)) {
  if (name_.empty()) {
    RaiseInternalError(kLifecycleFileId, kInsertEmptyNameLine);
  }
}

CInsertNodeAction::CInsertNodeAction(const CInsertNodeAction& other)
    : CExecAction(other), IPendingLoad(other), name_(other.name_), node_(CloneOrNull(other.node_)) {}

void CInsertNodeAction::Execute(CNodeBase& node) const {
  if (node_ != nullptr) {
    // The move leaves node_ null, which is what turns later runs into no-ops and makes PollLoad
    // return 0.
    InsertStarted(node, name_, std::move(node_));
  }
}

std::int32_t CInsertNodeAction::PollLoad() { return node_ != nullptr ? node_->Refresh() : 0; }

void CDeleteAction::Execute(CNodeBase& node) const {
  if (target_.GetKind() == kKindString) {
    node.DeleteByPath(target_.GetString());
    return;
  }
  if (!IsHandlerReference(target_.GetType())) {
    RaiseInternalError(kLifecycleFileId, kDeleteTargetLine);
  }
  ForEachHandlerReference(VisitDelete, target_, nullptr);
}
