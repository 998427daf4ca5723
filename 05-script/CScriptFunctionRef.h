#pragma once

#include <cstdint>
#include <string>

#include "02-base/path/CPath.h"

class CScriptModuleSet;
class CStatement;

// A stored entry point of a loaded module: the motion of that name in the module's global scope, at a statement.
struct CScriptFunctionRef {
  CPath modulePath;
  std::string motionName;
  std::int32_t index = 0;

  // The statement the handler starts at; null past the end of the motion. A module the set does not hold or a
  // motion the module lacks is an internal error.
  const CStatement* Resolve(CScriptModuleSet& set) const;
};
