#pragma once

#include <memory>

#include "13-stage/CCompiledModuleSet.h"
#include "14-compiler/ScriptCompilerMaker.h"

class CFunctionScope;
class CScriptCompiler;
class CVariableScope;
class IScriptModuleHost;

// The compiler of the screens' scripts and one-line commands: the game's dialect, which the adventure layer above
// the screens installs (InstallAdvScriptParser); until it does, the engine's own compiler.
void SetScreenCompilerMaker(ScriptCompilerMaker maker);
std::unique_ptr<CScriptCompiler> MakeScreenCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                    IScriptModuleHost* host, int level);
