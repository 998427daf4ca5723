#pragma once

class CGameProgress;
class CGameRules;
class CScriptContext;

// Enters into the play every favor of the rules not entered yet whose prerequisites and condition (evaluated in the
// screen's variables) hold.
void EnterAvailableFavors(const CGameRules& rules, CGameProgress& progress, CScriptContext& screen);
