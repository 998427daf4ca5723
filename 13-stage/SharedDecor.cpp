// Scene changes started by a stage, and the shared decor that travels with them: nodes taken out of the stage
// before the change and placed into the next scene after it, some of them brought back when the stage is returned
// to.

#include <algorithm>
#include <utility>
#include <vector>

#include "13-stage/CSceneManager.h"
#include "13-stage/CStage.h"

void CStage::AddSharedDecor(const std::string& localPath, const std::string& targetPath, bool returnFlag) {
  // An empty path would name a stage's root itself, which never travels.
  if (localPath.empty() || targetPath.empty()) {
    return;
  }
  CSharedDecor record;
  record.localPath = localPath;
  record.targetPath = targetPath;
  record.returnFlag = returnFlag;
  sharedDecor_.push_back(std::move(record));
}

namespace {

// The names of the node's siblings drawn above it, lowest first.
std::vector<std::string> SiblingsAbove(const CNodeBase& node) {
  std::vector<std::string> names;
  const CNodeBase* parent = node.GetParent();
  if (parent == nullptr) {
    return names;
  }
  const std::vector<CNodeBase*>& order = parent->GetDrawOrder();
  auto self = std::find(order.begin(), order.end(), &node);
  if (self != order.end()) {
    for (auto it = std::next(self); it != order.end(); ++it) {
      names.push_back((*it)->GetName());
    }
  }
  return names;
}

// A node that came back goes below the lowest of its former upper siblings that is there again with its depth,
// so that it draws as it did before it left.
void RestoreDrawPlace(CNodeBase& node, const std::vector<std::string>& above) {
  CNodeBase* parent = node.GetParent();
  if (parent == nullptr || node.GetName().empty()) {
    return;
  }
  for (const std::string& name : above) {
    const auto entry = parent->GetChildren().find(name);
    if (entry != parent->GetChildren().end() && entry->second.get() != &node &&
        entry->second->GetDepth() == node.GetDepth()) {
      parent->PlaceBelowSibling(&node, entry->second.get());
      return;
    }
  }
}

}  // namespace

void CStage::DetachSharedDecor() {
  focus_.RememberFocus();
  // Every place first: nodes that leave together were siblings of one another.
  for (CSharedDecor& record : sharedDecor_) {
    if (!record.taken) {
      const CNodeBase* node = root_.FindByPath(record.localPath);
      record.above = node != nullptr ? SiblingsAbove(*node) : std::vector<std::string>();
    }
  }
  for (CSharedDecor& record : sharedDecor_) {
    if (!record.taken) {
      record.taken = true;
      record.node = root_.DetachByPath(record.localPath);
    }
  }
}

void CStage::AttachSharedDecor(CScene& scene) {
  auto* stage = scene.IsStage() ? dynamic_cast<CStage*>(&scene) : nullptr;
  for (CSharedDecor& record : sharedDecor_) {
    if (!record.taken) {
      continue;
    }
    record.taken = false;
    std::unique_ptr<CNodeBase> node = std::move(record.node);
    if (node == nullptr || stage == nullptr) {
      continue;
    }
    CNodeBase& root = stage->GetRoot();
    root.DeleteByPath(record.targetPath);
    CNodeBase* placed = node.get();
    root.AddChildByPath(record.targetPath, std::move(node));
    placed->Resume();
    placed->OnAttach();
  }
}

void CStage::ReclaimSharedDecor(CScene& leaving) {
  auto* stage = leaving.IsStage() ? dynamic_cast<CStage*>(&leaving) : nullptr;
  std::vector<std::pair<CNodeBase*, const CSharedDecor*>> returned;
  for (CSharedDecor& record : sharedDecor_) {
    if (!record.returnFlag || stage == nullptr) {
      continue;
    }
    std::unique_ptr<CNodeBase> node = stage->GetRoot().DetachByPath(record.targetPath);
    if (node == nullptr) {
      continue;
    }
    root_.DeleteByPath(record.localPath);
    CNodeBase* placed = node.get();
    root_.AddChildByPath(record.localPath, std::move(node));
    placed->OnAttach();
    returned.emplace_back(placed, &record);
  }
  // Once all are back, as each one's upper siblings may be among them.
  // A later record's hand-back (or an attach hook) may have deleted an earlier one's node: only the one still at
  // its path is touched.
  for (const auto& [node, record] : returned) {
    if (root_.FindByPath(record->localPath) == node) {
      RestoreDrawPlace(*node, record->above);
    }
  }
  sharedDecor_.clear();
  focus_.RestoreFocus();
}

void CStage::BeforeReturn(CScene& leaving, const std::string& /*argument*/) {
  if (leaving.IsStage()) {
    ReclaimSharedDecor(leaving);
  }
}

int CStage::PushScene(std::unique_ptr<CScene> scene) {
  if (owner_ == nullptr) {
    return -1;
  }
  DetachSharedDecor();
  CScene& next = *scene;
  const int result = owner_->PushScene(std::move(scene));
  AttachSharedDecor(next);
  return result;
}

int CStage::ChangeScene(std::unique_ptr<CScene> scene) {
  if (owner_ == nullptr) {
    return -1;
  }
  DetachSharedDecor();
  CScene& next = *scene;
  const int result = owner_->ChangeScene(std::move(scene));
  AttachSharedDecor(next);
  return result;
}

int CStage::PopScene(const std::string& argument) { return owner_ != nullptr ? owner_->PopScene(argument) : -1; }
