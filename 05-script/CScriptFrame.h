#pragma once

#include "02-base/path/CPath.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CStatementBlock.h"

class CScriptClass;
class CScriptVariableTable;

// One activation of script code: the module its code belongs to and the tables a plain name is looked up in.
// None of the tables is owned. A new frame has an empty path and no tables; a copy shares the path and the tables.
class CScriptFrame {
 public:
  virtual ~CScriptFrame() = default;

  CPath modulePath;
  CScriptVariableTable* locals = nullptr;
  // The members of the script-class instance whose method runs.
  CMemberMap* instance = nullptr;
  // The members of the scene object whose own script runs.
  CMemberMap* ownerInstance = nullptr;
  CMemberMap* moduleVariables = nullptr;
  // The class whose method runs: its functions are the methods a plain call reaches first.
  const CScriptClass* methodClass = nullptr;
  // The methods of the scene object's script class.
  const CStatementBlockMap* ownerMethods = nullptr;
  const CStatementBlockMap* moduleFunctions = nullptr;
};
