#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptExpr.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// Jumps of the adventure layer to a named place of the running label (the label table of its compiled body).
class CJumpAction final : public CScriptStatementAction {
 public:
  explicit CJumpAction(std::string label) : label_(std::move(label)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CJumpAction>(*this); }
  int GetTypeCode() const override { return kActionAdventureJump; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return label_; }
  const std::string& GetLabel() const { return label_; }

 private:
  std::string label_;
};

// The conditional form: the true or the false name; an empty name goes on with the next statement.
class CConditionJumpAction final : public CScriptStatementAction {
 public:
  CConditionJumpAction(CScriptExpr condition, std::string onTrue, std::string onFalse)
      : condition_(std::move(condition)), onTrue_(std::move(onTrue)), onFalse_(std::move(onFalse)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CConditionJumpAction>(*this); }
  int GetTypeCode() const override { return kActionAdventureCondition; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return condition_.ToString() + " " + onTrue_ + " " + onFalse_; }

 private:
  CScriptExpr condition_;
  std::string onTrue_;
  std::string onFalse_;
};
