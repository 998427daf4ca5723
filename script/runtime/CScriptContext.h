#pragma once

#include "script/runtime/CScriptVariable.h"

class CScriptExpr;

// An object that runs compiled script code: the stage, script objects, sub-stages and script threads. Only the
// evaluation of expressions is declared so far; the rest of the interface comes with call frames and threads.
class CScriptContext {
 public:
  virtual ~CScriptContext() = default;

  // The expression's result, evaluated with this context's functions and variables.
  virtual CScriptVariable Evaluate(const CScriptExpr& expression) = 0;
};
