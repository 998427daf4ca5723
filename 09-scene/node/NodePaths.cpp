// Path addressing and tree surgery of CNodeBase.

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/misc/NamePath.h"
#include "02-base/text/SjisString.h"
#include "05-script/CScriptContext.h"
#include "09-scene/node/CNodeBase.h"

namespace {

constexpr int kNodePathsFileId = 20036;

// The path of a child under a node's path; a child of the host's root has no leading separator.
std::string ChildPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}
constexpr int kAddPatternLine = 454;
constexpr int kAddParentAtRootLine = 462;
constexpr int kAddNameTakenLine = 477;
constexpr int kAddMissingLine = 512;
constexpr int kRenameTakenLine = 1005;
constexpr int kMoveNoParentLine = 1026;
constexpr int kMoveNameTakenLine = 1038;
constexpr int kRenameLongerLine = 1080;
constexpr int kRenameDifferentLine = 1087;
constexpr int kNotAChildLine = 1156;
constexpr int kMatrixPatternLine = 1333;
constexpr int kMatrixMissingLine = 1343;
constexpr int kPositionPatternLine = 1400;
constexpr int kPositionMissingLine = 1410;
// From this language level on a rename onto a taken name is an error; below it the rename is dropped.
constexpr std::int32_t kStrictRenameLevel = 600;

bool HasPattern(std::string_view text) { return text.find('*') != std::string_view::npos; }

// Where a selecting walk stands in one alternative of the path: the offset of the rest still to walk.
struct PathWalkState {
  std::uint32_t alternative;
  std::uint32_t offset;
};

// A pending step of a selecting walk: the node a key is looked up from, the key (a component of the path, or the
// name of a child that matched a pattern), how many components lie behind it and where the rests that follow it
// lie in the walk's list of states.
struct PathWalkItem {
  CNodeBase* base;
  std::string_view key;
  std::uint32_t level;
  std::size_t first;
  std::size_t count;
};

// One rest of a node's walk under the key that leads to it.
struct PathWalkStep {
  std::string_view key;
  PathWalkState state;
};

struct PathWalkSeenHash {
  std::size_t operator()(const std::pair<const CNodeBase*, std::uint64_t>& seen) const noexcept {
    return std::hash<const void*>()(seen.first) ^ (std::hash<std::uint64_t>()(seen.second) * 0x9E3779B97F4A7C15ull);
  }
};
using PathWalkSeen = std::unordered_set<std::pair<const CNodeBase*, std::uint64_t>, PathWalkSeenHash>;

// The alternatives of a path, split once: with "," each piece trimmed of blanks, without it the path itself.
std::vector<std::string> PathWalkAlternatives(const std::string& path) {
  std::vector<std::string> alternatives;
  if (path.find(',') == std::string::npos) {
    alternatives.push_back(path);
  } else {
    SplitString(path, ',', alternatives);
  }
  return alternatives;
}

// The component at the offset and the offset of what follows its "/" (the end when none follows).
std::string_view PathWalkHead(const std::string& alternative, std::size_t offset, std::size_t& next) {
  std::size_t pos = offset;
  while (pos < alternative.size() && alternative[pos] != '/') {
    pos += CharLengthAt(alternative, pos);
  }
  next = pos < alternative.size() ? pos + 1 : alternative.size();
  return std::string_view(alternative).substr(offset, std::min(pos, alternative.size()) - offset);
}

}  // namespace

// The common walk of the selecting operations: visit(node) is the operation on one node and returns false to stop
// the walk. Returns false when stopped. The nodes are reached in the order of the keys at each node (names in byte
// order, children before the rest of the walk goes on), but each node at most once per level: a node reached again
// on the same alternative at the same place (through "..") is not walked again, and a node selected more than once
// at one level is visited once. The path is split once and walked by offsets, so time and memory grow with the path
// and the nodes it reaches, not with the routes that reach them.
template <class Visit>
bool CNodeBase::VisitByPath(const std::string& path, Visit& visit) {
  if (path.empty()) {
    return visit(this);
  }
  const std::vector<std::string> alternatives = PathWalkAlternatives(path);
  if (alternatives.size() > std::numeric_limits<std::uint32_t>::max() ||
      path.size() >= std::numeric_limits<std::uint32_t>::max()) {
    return true;
  }
  // Names of children that matched a pattern, kept where the pending steps can refer to them.
  std::deque<std::string> matchedNames;
  PathWalkSeen walked;   // (node, alternative and offset) walked after a ".."
  PathWalkSeen visited;  // (node, level) visited
  std::vector<PathWalkState> states;
  for (std::uint32_t i = 0; i < alternatives.size(); ++i) {
    states.push_back(PathWalkState{i, 0});
  }
  std::vector<PathWalkItem> pending{PathWalkItem{this, std::string_view(), 0, 0, states.size()}};
  std::vector<PathWalkStep> steps;
  while (!pending.empty()) {
    const PathWalkItem item = pending.back();
    pending.pop_back();
    CNodeBase* node = nullptr;
    if (item.key.empty() || item.key == ".") {
      node = item.base;
    } else if (item.key == "..") {
      node = item.base->parent_;
    } else {
      auto child = item.base->children_.find(item.key);
      node = child != item.base->children_.end() ? child->second.get() : nullptr;
    }
    if (node == nullptr) {
      continue;
    }
    bool ends = false;
    steps.clear();
    for (std::size_t i = item.first; i < item.first + item.count; ++i) {
      const PathWalkState state = states[i];
      const std::string& alternative = alternatives[state.alternative];
      if (state.offset >= alternative.size()) {
        ends = true;
        continue;
      }
      if (item.key == ".." && !walked.emplace(node, std::uint64_t{state.alternative} << 32 | state.offset).second) {
        continue;
      }
      std::size_t next = 0;
      const std::string_view head = PathWalkHead(alternative, state.offset, next);
      // The path is shorter than 2^32 bytes: the offsets fit.
      const PathWalkState rest{state.alternative, static_cast<std::uint32_t>(next)};
      if (!HasPattern(head)) {
        steps.push_back(PathWalkStep{head, rest});
        continue;
      }
      const std::string pattern(head);
      for (const auto& [name, child] : node->children_) {
        if (MatchWildcard(pattern, name)) {
          matchedNames.push_back(name);
          steps.push_back(PathWalkStep{matchedNames.back(), rest});
        }
      }
    }
    if (ends && visited.emplace(node, item.level).second && !visit(node)) {
      return false;
    }
    // The keys in byte order, each with its rests in the order of the alternatives; pushed last key first, so that
    // the first key is walked first.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const PathWalkStep& a, const PathWalkStep& b) { return a.key < b.key; });
    for (std::size_t end = steps.size(); end > 0;) {
      std::size_t begin = end - 1;
      while (begin > 0 && steps[begin - 1].key == steps[end - 1].key) {
        --begin;
      }
      const std::size_t first = states.size();
      for (std::size_t i = begin; i < end; ++i) {
        states.push_back(steps[i].state);
      }
      pending.push_back(PathWalkItem{node, steps[begin].key, item.level + 1, first, end - begin});
      end = begin;
    }
  }
  return true;
}

void CNodeBase::AddActionByPath(const std::string& path, CAction* action) {
  auto visit = [action](CNodeBase* node) {
    node->AddAction(action);
    return true;
  };
  VisitByPath(path, visit);
}

void CNodeBase::RequestByPath(const std::string& path, const CScriptCommand& message) {
  auto visit = [&message](CNodeBase* node) {
    node->Request(message);
    return true;
  };
  VisitByPath(path, visit);
}

bool CNodeBase::AnyTreeByPath(const std::string& path, TreeQuery query, std::int32_t kind, bool honourSilent) {
  if (path == "*") {
    return std::any_of(children_.begin(), children_.end(),
                       [&](const auto& entry) { return (entry.second.get()->*query)(kind, honourSilent); });
  }
  bool found = false;
  auto visit = [&](CNodeBase* node) {
    found = (node->*query)(kind, honourSilent);
    return !found;
  };
  VisitByPath(path, visit);
  return found;
}

bool CNodeBase::IsActingByPath(const std::string& path, std::int32_t kind, bool honourSilent) {
  return AnyTreeByPath(path, &CNodeBase::IsActingTree, kind, honourSilent);
}

bool CNodeBase::TestActionFlagByPath(const std::string& path, std::int32_t kind, bool honourSilent) {
  return AnyTreeByPath(path, &CNodeBase::TestActionFlagTree, kind, honourSilent);
}

std::uint32_t CNodeBase::GetRestActionTimeByPath(const std::string& path, std::int32_t kind) {
  std::uint32_t rest = 0;
  if (path == "*") {
    for (auto& [name, child] : children_) {
      rest = std::max(rest, child->GetRestActionTimeTree(kind));
    }
    return rest;
  }
  auto visit = [&](CNodeBase* node) {
    rest = std::max(rest, node->GetRestActionTimeTree(kind));
    return true;
  };
  VisitByPath(path, visit);
  return rest;
}

bool CNodeBase::ExistsByPath(const std::string& path) {
  if (path == "*") {
    return !children_.empty();
  }
  bool found = false;
  auto visit = [&found](CNodeBase*) {
    found = true;
    return false;
  };
  VisitByPath(path, visit);
  return found;
}

void CNodeBase::DeleteByPath(const std::string& path) {
  auto erase = [](CNodeBase* node) {
    if (node->parent_ != nullptr && !node->erased_) {
      node->parent_->EraseChild(node);
    }
    return true;
  };
  VisitByPath(path, erase);
}

void CNodeBase::InvalidateChild(CNodeBase* child) {
  child->NotifyListeners();
  CRect clipRect;
  const bool clipped = GetChildClip(&clipRect);
  CTransform2D local;
  GetLocalMatrix(local);
  const std::size_t before = pendingRects_.size();
  child->AddRedrawRects(pendingRects_, ChildMatrix(*child, local), clipped ? &clipRect : nullptr, true);
  if (pendingRects_.size() != before) {
    pendingGrown_ = true;
  }
  childRemoved_ = true;
}

void CNodeBase::EraseChild(CNodeBase* child) {
  if (child->parent_ != this || child->erased_) {
    return;
  }
  InvalidateChild(child);
  // The listeners told by InvalidateChild may have changed the tree: find the entry afterwards.
  auto entry = children_.find(child->name_);
  if (entry == children_.end() || entry->second.get() != child) {
    return;
  }
  // Out of both containers before the finalisation runs code that may walk the tree; the node lives on in the
  // removed set until the next purge, so that walks still holding it touch no freed memory.
  removed_.push_back(std::move(entry->second));
  children_.erase(entry);
  RemoveFromDrawOrder(child);
  ++childrenVersion_;
  child->erased_ = true;
  if (!child->finalized_) {
    child->Finalize();
  }
  child->Suspend();
}

std::unique_ptr<CNodeBase> CNodeBase::DetachByPath(const std::string& path) {
  std::string head;
  std::string rest;
  SplitFirstPathPart(path, head, rest);
  auto entry = children_.find(head);
  if (entry == children_.end()) {
    return nullptr;
  }
  if (!rest.empty()) {
    return entry->second->DetachByPath(rest);
  }
  CNodeBase* child = entry->second.get();
  InvalidateChild(child);
  child->Suspend();
  child->OnDetach();
  // The hooks may have changed the tree: take the node by pointer.
  entry = children_.find(child->name_);
  if (entry == children_.end() || entry->second.get() != child) {
    return nullptr;
  }
  std::unique_ptr<CNodeBase> node = std::move(entry->second);
  children_.erase(entry);
  RemoveFromDrawOrder(child);
  ++childrenVersion_;
  node->parent_ = nullptr;
  node->name_.clear();
  // The owner first, so that no child keeps the old owner as its nearest host.
  node->SetOwner(nullptr);
  node->SetNearestHost(nullptr);
  node->SetStage(nullptr);
  return node;
}

// The walk goes component by component over the one path, so that a path of any length, ".." going up and down
// as often as it likes, costs its length in time and nothing in memory or stack.
void CNodeBase::AddChildByPath(const std::string& path, std::unique_ptr<CNodeBase> node) {
  CNodeBase* parent = this;
  std::size_t offset = 0;
  for (;;) {
    std::size_t next = 0;
    const std::string_view head = PathWalkHead(path, offset, next);
    if (HasPattern(head)) {
      RaiseInternalError(kNodePathsFileId, kAddPatternLine);
    }
    if (head == "..") {
      if (parent->parent_ == nullptr) {
        RaiseInternalError(kNodePathsFileId, kAddParentAtRootLine);
      }
      // With nothing after it, the node goes under the parent with the empty name.
      parent = parent->parent_;
      offset = next;
      continue;
    }
    if (next < path.size()) {
      auto child = parent->children_.find(head);
      if (child == parent->children_.end()) {
        RaiseInternalError(kNodePathsFileId, kAddMissingLine);
      }
      parent = child->second.get();
      offset = next;
      continue;
    }
    parent->AttachChild(std::string(head), std::move(node));
    return;
  }
}

void CNodeBase::AttachChild(std::string name, std::unique_ptr<CNodeBase> node) {
  if (children_.contains(name)) {
    RaiseInternalError(kNodePathsFileId, kAddNameTakenLine);
  }
  CNodeBase* added = node.get();
  added->languageLevel_ = languageLevel_;
  added->parent_ = this;
  added->name_ = name;
  added->erased_ = false;
  added->SetNearestHost(GetNearestHost());
  added->SetOwner(GetChildOwnerHost());
  added->SetStage(stage_);
  children_.emplace(std::move(name), std::move(node));
  ++childrenVersion_;
  InsertInDrawOrder(added);
}

// The draw order is sorted by depth and, within one depth, by the draw keys, which grow in the order the siblings
// came in: a node is found by a binary search and a new one goes after the last of its depth.
bool CNodeBase::DrawsBefore(const CNodeBase* a, const CNodeBase* b) {
  return a->depth_ < b->depth_ || (a->depth_ == b->depth_ && a->drawKey_ < b->drawKey_);
}

std::vector<CNodeBase*>::iterator CNodeBase::FindInDrawOrder(const CNodeBase* node) {
  auto found = std::lower_bound(drawOrder_.begin(), drawOrder_.end(), node, &CNodeBase::DrawsBefore);
  if (found != drawOrder_.end() && *found == node) {
    return found;
  }
  return std::find(drawOrder_.begin(), drawOrder_.end(), node);
}

void CNodeBase::InsertInDrawOrder(CNodeBase* node) {
  node->drawKey_ = nextDrawKey_++;
  drawOrder_.insert(std::upper_bound(drawOrder_.begin(), drawOrder_.end(), node, &CNodeBase::DrawsBefore), node);
}

void CNodeBase::RemoveFromDrawOrder(CNodeBase* node) {
  auto found = FindInDrawOrder(node);
  if (found != drawOrder_.end()) {
    drawOrder_.erase(found);
  }
}

void CNodeBase::RenumberDrawOrder() {
  nextDrawKey_ = 0;
  for (CNodeBase* child : drawOrder_) {
    child->drawKey_ = nextDrawKey_++;
  }
}

CNodeBase* CNodeBase::ResolvePath(const std::string& path) {
  if (path.empty()) {
    return this;
  }
  std::string head;
  std::string rest;
  SplitFirstPathPart(path, head, rest);
  if (head == ".") {
    return this;
  }
  if (head == ".." && parent_ != nullptr) {
    return parent_->ResolvePath(rest);
  }
  auto child = children_.find(head);
  if (child == children_.end()) {
    return nullptr;
  }
  return rest.empty() ? child->second.get() : child->second->FindByPath(rest);
}

CNodeBase* CNodeBase::FindByPath(const std::string& path) {
  if (path.empty()) {
    return this;
  }
  std::string head;
  std::string rest;
  SplitFirstPathPart(path, head, rest);
  auto child = children_.find(head);
  if (child == children_.end()) {
    return nullptr;
  }
  return rest.empty() ? child->second.get() : child->second->FindByPath(rest);
}

std::string CNodeBase::GetChildName(const CNodeBase* child) const {
  if (child == nullptr || child->parent_ != this || child->erased_) {
    RaiseInternalError(kNodePathsFileId, kNotAChildLine);
  }
  return child->name_;
}

std::string CNodeBase::GetName() const {
  // A node erased from its parent is no longer under any name.
  return parent_ != nullptr && !erased_ ? parent_->GetChildName(this) : std::string();
}

std::string CNodeBase::GetPath() const {
  if (parent_ == nullptr || erased_) {
    return std::string();
  }
  std::string path = parent_->GetPath();
  if (!path.empty()) {
    path += '/';
  }
  return path + name_;
}

std::string CNodeBase::GetPathFrom(CScriptContext* host) const {
  const CNodeBase* stop = host != nullptr ? host->GetRootNode() : nullptr;
  if (this == stop || parent_ == nullptr || erased_) {
    return std::string();
  }
  std::string path = parent_->GetPathFrom(host);
  if (!path.empty()) {
    path += '/';
  }
  return path + name_;
}

bool CNodeBase::FindDescendantPath(const CNodeBase* node, std::string& out) const {
  for (const auto& [name, child] : children_) {
    if (child.get() == node) {
      out = name;
      return true;
    }
    std::string deeper;
    if (child->FindDescendantPath(node, deeper)) {
      out = name + "/" + deeper;
      return true;
    }
  }
  return false;
}

void CNodeBase::RenameByPath(const std::string& oldPath, const std::string& newPath) {
  std::string oldHead;
  std::string oldRest;
  std::string newHead;
  std::string newRest;
  SplitFirstPathPart(oldPath, oldHead, oldRest);
  SplitFirstPathPart(newPath, newHead, newRest);
  auto child = children_.find(oldHead);
  if (child == children_.end()) {
    return;
  }
  if (oldRest.empty()) {
    if (!newRest.empty()) {
      RaiseInternalError(kNodePathsFileId, kRenameLongerLine);
    }
    RenameChild(child->second.get(), newHead);
    return;
  }
  if (oldHead != newHead) {
    RaiseInternalError(kNodePathsFileId, kRenameDifferentLine);
  }
  child->second->RenameByPath(oldRest, newRest);
}

void CNodeBase::RenameChild(CNodeBase* child, const std::string& newName) {
  if (FindByPath(newName) != nullptr) {
    if (languageLevel_ >= kStrictRenameLevel) {
      RaiseInternalError(kNodePathsFileId, kRenameTakenLine);
    }
    return;
  }
  const std::string oldName = GetChildName(child);
  auto entry = children_.find(oldName);
  std::unique_ptr<CNodeBase> node = std::move(entry->second);
  children_.erase(entry);
  children_.emplace(newName, std::move(node));
  child->name_ = newName;
  ++childrenVersion_;
  if (ownerHost_ != nullptr) {
    ownerHost_->NodeRenamed(child, ChildPath(GetPathFrom(ownerHost_), oldName));
  }
}

void CNodeBase::MoveByPath(const std::string& oldPath, const std::string& newPath) {
  std::string head;
  std::string rest;
  SplitFirstPathPart(oldPath, head, rest);
  auto child = children_.find(head);
  if (child == children_.end()) {
    return;
  }
  if (!rest.empty()) {
    child->second->MoveByPath(rest, "../" + newPath);
    return;
  }
  child->second->MoveTo(this, newPath);
}

void CNodeBase::MoveTo(CNodeBase* oldParent, const std::string& newPath) {
  std::string parentPart;
  std::string lastName;
  SplitLastPathPart(newPath, parentPart, lastName);
  CNodeBase* newParent = oldParent->ResolvePath(parentPart);
  // A node cannot become its own descendant: the tree would own itself.
  if (newParent == nullptr || newParent == this || IsAncestorOf(newParent)) {
    RaiseInternalError(kNodePathsFileId, kMoveNoParentLine);
  }
  if (newParent == oldParent) {
    oldParent->RenameChild(this, lastName);
    return;
  }
  if (newParent->FindByPath(lastName) != nullptr) {
    RaiseInternalError(kNodePathsFileId, kMoveNameTakenLine);
  }
  const std::string name = GetName();
  std::unique_ptr<CNodeBase> node = oldParent->DetachByPath(name);
  if (node == nullptr) {
    return;
  }
  newParent->AddChildByPath(lastName, std::move(node));
  OnAttach();
  Resume();
  if (CScriptContext* host = oldParent->ownerHost_) {
    host->NodeRenamed(this, ChildPath(oldParent->GetPathFrom(host), name));
  }
}

void CNodeBase::SetDepth(std::int32_t depth) {
  if (depth != depth_) {
    // Out of the order while the depth is still the one it is sorted by.
    if (parent_ != nullptr) {
      parent_->RemoveFromDrawOrder(this);
    }
    depth_ = depth;
    if (parent_ != nullptr) {
      parent_->InvalidateChild(this);
      // Unless the listeners told meanwhile took the node out of the tree.
      if (parent_ != nullptr && !erased_) {
        parent_->InsertInDrawOrder(this);
      }
    }
    UpdateTransform();
    return;
  }
  if (parent_ == nullptr) {
    return;
  }
  std::vector<CNodeBase*>& order = parent_->drawOrder_;
  auto self = parent_->FindInDrawOrder(this);
  if (self == order.end() || std::next(self) == order.end() || (*std::next(self))->depth_ != depth_) {
    return;
  }
  order.erase(self);
  CNodeBase* parent = parent_;
  parent->InvalidateChild(this);
  // After the last sibling of the same depth: before the first deeper one.
  if (parent_ == parent && !erased_) {
    parent->InsertInDrawOrder(this);
  }
  UpdateTransform();
}

void CNodeBase::PlaceBelowSibling(CNodeBase* node, CNodeBase* sibling) {
  if (node == sibling) {
    return;
  }
  auto target = FindInDrawOrder(sibling);
  if (target == drawOrder_.end()) {
    return;
  }
  if (target != drawOrder_.begin() && *std::prev(target) == node) {
    node->depth_ = sibling->depth_;
    RenumberDrawOrder();
    return;
  }
  RemoveFromDrawOrder(node);
  node->depth_ = sibling->depth_;
  InvalidateChild(node);
  // The listeners told may have changed the tree: the node goes back only while it is still a child.
  if (node->parent_ == this && !node->erased_) {
    target = FindInDrawOrder(sibling);
    if (target != drawOrder_.end()) {
      drawOrder_.insert(target, node);
      RenumberDrawOrder();
    } else {
      InsertInDrawOrder(node);
    }
  }
  node->UpdateTransform();
}

void CNodeBase::ActivateChildByPath(const std::string& path) {
  CNodeBase* node = FindByPath(path);
  if (node == nullptr || node->started_) {
    return;
  }
  node->Invalidate(nullptr, true);
  node->OnStart();
  node->started_ = true;
  node->UpdateActive(node->parent_ != nullptr ? node->parent_->active_ : true);
  node->UpdateTransform();
}

CTransform2D& CNodeBase::GetMatrixToPath(const std::string& path, CTransform2D& out) {
  if (path.empty()) {
    return ComputeLocalMatrix(out);
  }
  if (HasPattern(path)) {
    RaiseInternalError(kNodePathsFileId, kMatrixPatternLine);
  }
  std::string head;
  std::string rest;
  SplitFirstPathPart(path, head, rest);
  auto child = children_.find(head);
  if (child == children_.end()) {
    RaiseInternalError(kNodePathsFileId, kMatrixMissingLine);
  }
  CTransform2D below;
  child->second->GetMatrixToPath(rest, below);
  CTransform2D local;
  out = ThenTransform(below, ComputeLocalMatrix(local));
  return out;
}

void CNodeBase::GetPositionByPath(const std::string& path, double* x, double* y) {
  if (path.empty()) {
    *x = placement_.GetX();
    *y = placement_.GetY();
    return;
  }
  if (HasPattern(path)) {
    RaiseInternalError(kNodePathsFileId, kPositionPatternLine);
  }
  std::string head;
  std::string rest;
  SplitFirstPathPart(path, head, rest);
  auto child = children_.find(head);
  if (child == children_.end()) {
    RaiseInternalError(kNodePathsFileId, kPositionMissingLine);
  }
  child->second->GetPositionByPath(rest, x, y);
  CTransform2D local;
  ComputeLocalMatrix(local).TransformPoint(*x, *y);
}
