#pragma once

#include <functional>
#include <memory>

class CFunctionScope;
class CScriptCompiler;
class CVariableScope;
class IScriptModuleHost;

// Makes a compiler of the engine's language or of a dialect of it (the game's screens and class definitions).
using ScriptCompilerMaker = std::function<std::unique_ptr<CScriptCompiler>(
    CVariableScope* outerVariables, CFunctionScope* outerFunctions, IScriptModuleHost* host, int level)>;
