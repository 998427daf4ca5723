#pragma once

#include <memory>
#include <utility>

#include "action/CAction.h"
#include "script/runtime/CScriptValue.h"

// One compiled statement: the target it acts on (an empty string when none, a decor name or path, or a value) and
// its action, owned.
class CStatement {
 public:
  CStatement(CScriptValue target, std::unique_ptr<CAction> action)
      : target_(std::move(target)), action_(std::move(action)) {}
  virtual ~CStatement() = default;
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;

  const CScriptValue& GetTarget() const { return target_; }
  // Running a statement hands its action on; the action itself is never changed by that.
  CAction* GetAction() const { return action_.get(); }

 private:
  CScriptValue target_;
  std::unique_ptr<CAction> action_;
};
