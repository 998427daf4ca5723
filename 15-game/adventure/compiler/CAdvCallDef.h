#pragma once

#include <map>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptExpr.h"

// A defined effect, skip effect or instruction: the function `command` names in the engine script at `path`, with
// the command's arguments as its defaults. Instructions may run the function as a script thread.
struct CAdvCallDef {
  CPath path;
  CScriptCommand command;
  bool runAsThread = false;
  // The path as the constant expression the compiled calls of an instruction share; made by its first call.
  CScriptExpr pathLiteral{};
};

// Definitions by name, compared byte for byte.
using CAdvCallDefTable = std::map<std::string, std::unique_ptr<CAdvCallDef>, std::less<>>;
