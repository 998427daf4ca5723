#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"
#include "05-script/CCallRecord.h"
#include "05-script/CEngineFunction.h"

// The engine functions that scripts run on a stage call by name: configuration (volumes, screen mode), mouse and
// keyboard, and the stage's nodes by path. One program-wide table, filled once when a stage is first activated.
using CEngineFunctionTable = std::map<std::string, const CEngineFunction*, std::less<>>;

// Fills the table on the first call; later calls do nothing.
void RegisterEngineFunctions();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kEngineFunctionTableGlobal;
const CEngineFunctionTable& GetEngineFunctionTable();
// The function of that name (byte-wise, case-sensitive), or null; null before the table is filled.
const CEngineFunction* FindEngineFunction(std::string_view name);

// The stage's four lookups, which end every context's chain of script functions.
bool HasEngineFunction(std::string_view name);
// The result type, or the empty type for an absent name.
CScriptType GetEngineFunctionType(std::string_view name, std::span<const CScriptType> argTypes);
// Whether the name is present; when it is, sideEffects receives the function's flag.
bool GetEngineFunctionSideEffects(std::string_view name, bool& sideEffects);
// The call's value, or the empty value for an absent name.
void CallEngineFunction(CScriptValue& result, IEngineFunctionStage& stage, IScriptNode* contextNode,
                        const CCallRecord& call);

// The Windows virtual-key code of a key name of IsKeyDown ("A", "F1", "NumPad0", "Esc", ...); none for another
// name. Names are case-sensitive.
std::optional<std::int32_t> LookUpKeyName(std::string_view name);
// The names of the key table in name order.
const std::map<std::string, std::int32_t, std::less<>>& GetKeyNameTable();
