#pragma once

#include <string_view>

#include "02-base/path/CPath.h"
#include "05-script/CScriptStruct.h"

class CScriptClass;
class CTextStyleTable;

// One compiled script file, as the script run time reads it.
class CScriptModule {
 public:
  virtual ~CScriptModule() = default;

  virtual const CPath& GetPath() const = 0;
  // The file's labels and functions.
  virtual const CScriptClass& GetGlobalScope() const = 0;
  // The file's global variables.
  virtual CMemberMap& GetVariables() = 0;
  // The script class of that name, or null.
  virtual const CScriptClass* FindClass(std::string_view name) const = 0;
  // The path of the module imported under the alias; null when the alias is unknown or has no path.
  virtual const CPath* FindImport(std::string_view alias) const = 0;
  // The module's own named text styles (searched before the global ones); null when it keeps none.
  virtual const CTextStyleTable* GetTextStyleTable() const { return nullptr; }

 protected:
  CScriptModule() = default;
};
