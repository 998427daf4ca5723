#pragma once

#include <memory>

#include "game/screens/ScreenCompiler.h"
#include "script/compiler/CScriptCompiler.h"

// The engine script compiler as the system screens and the class-definition files use it: the engine's language
// extended by the adventure statements (backgrounds, characters, sprites and faces built by name, music and effect
// loads, character voices, back-log borders). The statements join with the adventure layer; until then the dialect
// is the engine's language at the screens' level.
class CAdvScriptParser : public CScriptCompiler {
 public:
  using CScriptCompiler::CScriptCompiler;
};

// Makes the screens compile their scripts with this parser; the program calls it before the first screen.
inline void InstallAdvScriptParser() {
  SetScreenCompilerMaker([](CVariableScope* outerVariables, CFunctionScope* outerFunctions, IScriptModuleHost* host,
                            int level) -> std::unique_ptr<CScriptCompiler> {
    return std::make_unique<CAdvScriptParser>(outerVariables, outerFunctions, host, level);
  });
}
