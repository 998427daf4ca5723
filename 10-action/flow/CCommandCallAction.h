#pragma once

#include <memory>

#include "05-script/CScriptCall.h"
#include "05-script/CScriptContext.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// A command whose arguments are not all constants: each run evaluates the arguments, has the context compile the
// command with those values where it was written, and runs the statements that gives at once, in order.
class CCommandCallAction final : public CScriptStatementAction {
 public:
  CCommandCallAction(CScriptCall call, CScriptSourceRef source) : call_(std::move(call)), source_(std::move(source)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CCommandCallAction>(*this); }
  int GetTypeCode() const override { return kActionDeferredCommand; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return call_.ToSource(); }
  const CScriptCall& GetCall() const { return call_; }
  const CScriptSourceRef& GetSource() const { return source_; }

 private:
  CScriptCall call_;
  CScriptSourceRef source_;
};
