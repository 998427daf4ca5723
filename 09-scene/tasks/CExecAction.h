#pragma once

#include "09-scene/tasks/CAction.h"

class CNodeBase;

// An instant decor action (SetOrigin, Delete, Lock and the like): the node applies it once, at once; nothing is
// kept.
class CExecAction : public CAction {
 public:
  int GetCategory() const override { return kActionCategoryInstant; }
  virtual void Execute(CNodeBase& node) const = 0;
};
