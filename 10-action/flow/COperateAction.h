#pragma once

#include <memory>

#include "05-script/CScriptExpr.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// `operate`, the steps of `for` and the expression statements of functions: the expression runs for its effects.
class COperateAction final : public CScriptStatementAction {
 public:
  explicit COperateAction(CScriptExpr expression) : expression_(std::move(expression)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<COperateAction>(*this); }
  int GetTypeCode() const override { return kActionOperate; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return expression_.ToString(); }
  const CScriptExpr& GetExpression() const { return expression_; }

 private:
  CScriptExpr expression_;
};

// `return` with a value in a function. Running it on a context does nothing: the function runner evaluates the
// expression as the function's result and stops there.
class CReturnValueAction final : public CScriptStatementAction {
 public:
  explicit CReturnValueAction(CScriptExpr expression) : expression_(std::move(expression)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CReturnValueAction>(*this); }
  int GetTypeCode() const override { return kActionReturnValue; }
  void Execute(CScriptContext&) const override {}
  std::string DescribeFields() const override { return expression_.ToString(); }
  const CScriptExpr& GetExpression() const { return expression_; }

 private:
  CScriptExpr expression_;
};
