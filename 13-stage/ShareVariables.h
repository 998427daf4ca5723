#pragma once

#include "02-base/path/CPath.h"
#include "05-script/CCallRecord.h"

class CScriptTypedValue;

// The engine's share variables as the stages use them: scripts find them by name at the end of their variable
// chain, and every scene change first writes them when they changed. The game data installs its store; without one
// no name is found and nothing is written.
class IShareVariables {
 public:
  // The variable of that name, or null.
  virtual CScriptTypedValue* Find(const CQualifiedName& name) = 0;
  // Writes "Share.dat" when the values differ from those last written: 0 when written or unchanged, otherwise the
  // write's result with path naming the file.
  virtual int SaveIfChanged(CPath& path) = 0;

 protected:
  ~IShareVariables() = default;
};

// Null when none is installed.
IShareVariables* GetShareVariables();
// Installs the store (null: none); returns the previous one.
IShareVariables* SetShareVariables(IShareVariables* store);
