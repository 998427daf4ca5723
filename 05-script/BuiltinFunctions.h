#pragma once

#include <map>
#include <string>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"
#include "05-script/CScriptFunction.h"

class CRandom;

// The general built-in functions (rand, sin, RGB, Operate, Replace, ...): names that expressions may call without
// a module qualifier when the running script does not define them. One program-wide table, filled on first use and
// never changed afterwards; each function is one shared stateless object.
using CBuiltinFunctionTable = std::map<std::string, const CScriptFunction*, std::less<>>;

// Fills the table on the first call; later calls do nothing.
void RegisterBuiltinFunctions();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kBuiltinFunctionTableGlobal;
// The table, filled.
const CBuiltinFunctionTable& GetBuiltinFunctionTable();
// The function of that name (byte-wise, case-sensitive), or null.
const CScriptFunction* FindBuiltinFunction(std::string_view name);

// The generator that rand, frand, rand_range and random draw from and srand and randomize seed. Filling the table
// seeds it from the clock unless it was seeded before.
CRandom& BuiltinRandom();
bool IsBuiltinRandomSeeded();

// Operate calls nested deeper than this raise the operate error, as do nested Operate expressions whose trees
// together grow deeper than kMaxOperateTreeDepth: an expression that evaluates itself cannot exhaust the stack.
inline constexpr int kMaxOperateNesting = 256;
inline constexpr int kMaxOperateTreeDepth = 2048;
