#pragma once

#include "05-script/CStatementBlock.h"
#include "05-script/IScriptClass.h"

// A script class, a struct definition or the global scope of a module: its labels (methods of a class, motions of
// the global scope) and its functions.
class CScriptClass : public IScriptClass {
 public:
  virtual const CStatementBlockMap& GetMotions() const = 0;
  virtual const CStatementBlockMap& GetFunctions() const = 0;
};
