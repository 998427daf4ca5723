#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptCommand.h"
#include "05-script/CScriptValue.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// Request (30020): passes a command to the nodes a target selects: a path from the context's root node (empty for
// the root itself), or a decor value or a container of them. Any other kind of target is an internal error.
class CRequestAction final : public CScriptStatementAction {
 public:
  CRequestAction(CScriptValue target, CScriptCommand request)
      : target_(std::move(target)), request_(std::move(request)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CRequestAction>(*this); }
  int GetTypeCode() const override { return kActionRequest; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override;

 private:
  CScriptValue target_;
  CScriptCommand request_;
};
