#pragma once

#include <memory>

#include "05-script/CScriptExpr.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// `ready`: the int time of the interval in which the statements up to the matching CReadyWaitAction are prepared
// ahead, handed to the context.
class CReadyAction final : public CScriptStatementAction {
 public:
  explicit CReadyAction(CScriptExpr time) : time_(std::move(time)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CReadyAction>(*this); }
  int GetTypeCode() const override { return kActionReady; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return time_.ToString(); }
  const CScriptExpr& GetTime() const { return time_; }

 private:
  CScriptExpr time_;
};

// The end of a `ready` section: the context waits out what is left of the interval.
class CReadyWaitAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CReadyWaitAction>(); }
  int GetTypeCode() const override { return kActionReadyEnd; }
  void Execute(CScriptContext& context) const override;
};
