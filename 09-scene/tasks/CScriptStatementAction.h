#pragma once

#include "09-scene/tasks/CAction.h"

class CScriptContext;

// A script statement (category 25): variables, scopes, calls, thread commands and the like, run with the context
// that executes the statement.
class CScriptStatementAction : public CAction {
 public:
  int GetCategory() const override { return kActionCategoryScript; }
  virtual void Execute(CScriptContext& context) const = 0;
};
