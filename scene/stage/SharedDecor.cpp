// Scene changes started by a stage, and the shared decor that travels with them: nodes taken out of the stage
// before the change and placed into the next scene after it, some of them brought back when the stage is returned
// to.

#include "scene/stage/CSceneManager.h"
#include "scene/stage/CStage.h"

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

void CStage::DetachSharedDecor() {
  focus_.RememberFocus();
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

int CStage::PopScene(const std::string& argument) {
  return owner_ != nullptr ? owner_->PopScene(argument) : -1;
}
