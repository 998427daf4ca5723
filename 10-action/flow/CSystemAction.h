#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptCommand.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// `System`: hands its order to the context that runs the statement (the system screens read it as a screen
// command; a plain stage ignores it).
class CSystemAction final : public CScriptStatementAction {
 public:
  explicit CSystemAction(CScriptCommand order) : order_(std::move(order)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSystemAction>(*this); }
  int GetTypeCode() const override { return kActionSystem; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return order_.ToSource(); }

  const CScriptCommand& GetOrder() const { return order_; }

 private:
  CScriptCommand order_;
};
