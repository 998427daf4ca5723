#pragma once

#include <memory>

#include "15-game/adventure/compiler/CAdvScriptParser.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/screens/ScreenCompiler.h"

// Makes the screens compile their scripts and one-line commands, and the class registry the script classes of the
// class-definition files, with the game's dialect; the program calls it before the first screen.
inline void InstallAdvScriptParser() {
  const ScriptCompilerMaker maker = [](CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                       IScriptModuleHost* host, int level) -> std::unique_ptr<CScriptCompiler> {
    return std::make_unique<CAdvScriptParser>(outerVariables, outerFunctions, host, level);
  };
  SetScreenCompilerMaker(maker);
  SetClassScriptCompilerMaker(maker);
}
