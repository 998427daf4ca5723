#pragma once

#include "09-scene/tasks/CAction.h"

class CHandlerRef;

// A flow statement (category 26): jumps, function returns and fixed waits, run on the executing context's program
// counter.
class CFlowAction : public CAction {
 public:
  int GetCategory() const override { return kActionCategoryFlow; }
  virtual void Execute(CHandlerRef& position) const = 0;
};
