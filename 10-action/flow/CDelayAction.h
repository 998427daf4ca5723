#pragma once

#include <cstdint>
#include <memory>

#include "05-script/CScriptExpr.h"
#include "09-scene/tasks/CFlowAction.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// `wait` with a constant time: the milliseconds are added to the program counter's wait time, which the run loop
// consumes before it fetches again.
class CDelayAction final : public CFlowAction {
 public:
  explicit CDelayAction(std::int32_t milliseconds) : milliseconds_(milliseconds) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CDelayAction>(*this); }
  int GetTypeCode() const override { return kActionWaitTime; }
  void Execute(CHandlerRef& position) const override;
  std::string DescribeFields() const override { return std::to_string(milliseconds_); }

 private:
  std::int32_t milliseconds_;
};

// `wait` with a computed time: an int expression evaluated when the statement runs.
class CDelayExprAction final : public CScriptStatementAction {
 public:
  explicit CDelayExprAction(CScriptExpr expression) : expression_(std::move(expression)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CDelayExprAction>(*this); }
  int GetTypeCode() const override { return kActionWaitExpr; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return expression_.ToString(); }

  const CScriptExpr& GetExpression() const { return expression_; }

 private:
  CScriptExpr expression_;
};
