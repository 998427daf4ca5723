#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/tasks/CExecAction.h"
#include "09-scene/tasks/IPendingLoad.h"

// The instant actions that change the tree under the node a statement targets: create a node from a compiled
// prototype, insert a node prepared ahead, delete, rename and move nodes. Paths are relative to that node.

// Create (40000): each run inserts a fresh copy of the prototype under the name, reset and started. A name already
// used among the siblings is an internal error of the tree.
class CCreateAction final : public CExecAction {
 public:
  // An empty name is an internal error.
  CCreateAction(std::string name, std::unique_ptr<CNodeBase> prototype);
  CCreateAction(const CCreateAction& other);

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CCreateAction>(*this); }
  int GetTypeCode() const override { return kActionCreate; }
  void Execute(CNodeBase& node) const override;
  // The name and the prototype's type code.
  std::string DescribeFields() const override {
    return "\"" + name_ + "\" " + std::to_string(prototype_->GetTypeCode());
  }

  const std::string& GetName() const { return name_; }
  const CNodeBase* GetPrototype() const { return prototype_.get(); }

 private:
  std::string name_;
  std::unique_ptr<CNodeBase> prototype_;
};

// Insert (40027): adds the node it holds under the name on its first run (later runs do nothing). The ready block
// makes it for a node it built ahead, and polls the node's loading through it.
class CInsertNodeAction final : public CExecAction, public IPendingLoad {
 public:
  // An empty name is an internal error.
  CInsertNodeAction(std::string name, std::unique_ptr<CNodeBase> node);
  CInsertNodeAction(const CInsertNodeAction& other);

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CInsertNodeAction>(*this); }
  int GetTypeCode() const override { return kActionInsertPrepared; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override { return "\"" + name_ + "\""; }
  // The held node's load: non-zero while it still loads; 0 once given up.
  std::int32_t PollLoad() override;

  const std::string& GetName() const { return name_; }
  CNodeBase* GetNode() const { return node_.get(); }

 private:
  std::string name_;
  // Given up by the first run; the statement itself is never changed otherwise.
  mutable std::unique_ptr<CNodeBase> node_;
};

// Delete (40001): a path deletes the nodes it selects (the empty path the node itself), a decor value or a
// container of them deletes each referenced node; any other kind of value is an internal error.
class CDeleteAction final : public CExecAction {
 public:
  explicit CDeleteAction(CScriptValue target) : target_(std::move(target)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CDeleteAction>(*this); }
  int GetTypeCode() const override { return kActionDelete; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override { return target_.ToDebugString(); }

 private:
  CScriptValue target_;
};

// Rename (40002): the node at the old path takes the last component of the new path as its name.
class CRenameAction final : public CExecAction {
 public:
  CRenameAction(std::string oldPath, std::string newPath)
      : oldPath_(std::move(oldPath)), newPath_(std::move(newPath)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CRenameAction>(*this); }
  int GetTypeCode() const override { return kActionRename; }
  void Execute(CNodeBase& node) const override { node.RenameByPath(oldPath_, newPath_); }
  std::string DescribeFields() const override { return "\"" + oldPath_ + "\" \"" + newPath_ + "\""; }

 private:
  std::string oldPath_;
  std::string newPath_;
};

// Rejoin (40003): the node at the old path moves to the parent and name the new path gives.
class CRejoinAction final : public CExecAction {
 public:
  CRejoinAction(std::string oldPath, std::string newPath)
      : oldPath_(std::move(oldPath)), newPath_(std::move(newPath)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CRejoinAction>(*this); }
  int GetTypeCode() const override { return kActionRejoin; }
  void Execute(CNodeBase& node) const override { node.MoveByPath(oldPath_, newPath_); }
  std::string DescribeFields() const override { return "\"" + oldPath_ + "\" \"" + newPath_ + "\""; }

 private:
  std::string oldPath_;
  std::string newPath_;
};
