#pragma once

#include "15-game/adventure/compiler/CAdvCallDef.h"

class CFunctionScope;
class CVariableScope;

// What a compile fills in the adventure view that will run the page: its tables of defined effects (flip and
// action forms) and skip effects. The view owns them; a compile empties the two effect tables first. The view also
// gives the names the conditions of choices see, since the view evaluates them.
class IAdvCompileHost {
 public:
  virtual ~IAdvCompileHost() = default;
  virtual CAdvCallDefTable& GetFlipEffects() = 0;
  virtual CAdvCallDefTable& GetActionEffects() = 0;
  virtual CAdvCallDefTable& GetSkipEffects() = 0;
  // The view's functions (the adventure script functions among them) and variables; null for none.
  virtual CFunctionScope* GetConditionFunctions() { return nullptr; }
  virtual CVariableScope* GetConditionVariables() { return nullptr; }

 protected:
  IAdvCompileHost() = default;
  IAdvCompileHost(const IAdvCompileHost&) = default;
  IAdvCompileHost& operator=(const IAdvCompileHost&) = default;
};

// The three tables held plainly, for a view and for the tools.
class CAdvEffectTables : public IAdvCompileHost {
 public:
  CAdvCallDefTable& GetFlipEffects() override { return flipEffects_; }
  CAdvCallDefTable& GetActionEffects() override { return actionEffects_; }
  CAdvCallDefTable& GetSkipEffects() override { return skipEffects_; }
  // Empties all three (the view does so when it stops all its actions).
  void Clear() {
    flipEffects_.clear();
    actionEffects_.clear();
    skipEffects_.clear();
  }

 private:
  CAdvCallDefTable flipEffects_;
  CAdvCallDefTable actionEffects_;
  CAdvCallDefTable skipEffects_;
};
