#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// `Focus`: gives the keyboard focus of the context's stage to a control. A string is a candidate list for the
// focus manager (paths below the context's root node, and the special names); a decor value names the control
// itself (a node that is no control drops the focus). Any other kind of target is an internal error.
class CFocusAction final : public CScriptStatementAction {
 public:
  explicit CFocusAction(CScriptValue target) : target_(std::move(target)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CFocusAction>(*this); }
  int GetTypeCode() const override { return kActionFocus; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return target_.ToDebugString(); }

 private:
  CScriptValue target_;
};
