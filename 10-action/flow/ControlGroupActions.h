#pragma once

#include <memory>
#include <string>

#include "09-scene/tasks/CScriptStatementAction.h"

// `SetControlGroup`: the named groups (a comma list; empty for none) become the current control groups of the
// context's stage.
class CSetControlGroupAction final : public CScriptStatementAction {
 public:
  explicit CSetControlGroupAction(std::string names) : names_(std::move(names)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetControlGroupAction>(*this); }
  int GetTypeCode() const override { return kActionSetControlGroup; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return "\"" + names_ + "\""; }

 private:
  std::string names_;
};

// `PushControlGroup`: the current groups are saved, then the named ones become current.
class CPushControlGroupAction final : public CScriptStatementAction {
 public:
  explicit CPushControlGroupAction(std::string names) : names_(std::move(names)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CPushControlGroupAction>(*this); }
  int GetTypeCode() const override { return kActionPushControlGroup; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return "\"" + names_ + "\""; }

 private:
  std::string names_;
};

// `PopControlGroup`: the groups saved last become current again.
class CPopControlGroupAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CPopControlGroupAction>(*this); }
  int GetTypeCode() const override { return kActionPopControlGroup; }
  void Execute(CScriptContext& context) const override;
};
