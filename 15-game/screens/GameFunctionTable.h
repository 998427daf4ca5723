#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"
#include "05-script/CCallRecord.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptFunction.h"

// The game's own script functions (settings, voices, decor names, counters, game rules), which only the screens'
// scripts see, before the engine functions. One program-wide table by name (byte-wise, case-sensitive).
using CGameFunctionTable = std::map<std::string, const CScriptFunction*, std::less<>>;

// Fills the table on the first call; later calls do nothing.
void RegisterGameFunctions();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kGameFunctionTableGlobal;
// Empty until the first screen loaded the game-level files.
const CGameFunctionTable& GetGameFunctionTable();
// The function of that name, or null.
const CScriptFunction* FindGameFunction(std::string_view name);

// Calls the function of the call's name in the table with the environment; a name the table lacks gives the empty
// value (not the void one).
void CallScriptFunction(const CGameFunctionTable& table, CScriptValue& result, CExprEnvironment& env,
                        const CCallRecord& call);
