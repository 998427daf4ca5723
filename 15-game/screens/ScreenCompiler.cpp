/*
 * Keeps one replaceable factory for script compilers and falls back to CScriptCompiler while none
 * is installed.
 */
#include "15-game/screens/ScreenCompiler.h"

#include "14-compiler/CScriptCompiler.h"

namespace {

ScriptCompilerMaker& Maker() {
  // Built on first use, so a maker can be installed at whatever point of start-up the caller runs.
  static ScriptCompilerMaker maker;
  return maker;
}

}  // namespace

void SetScreenCompilerMaker(ScriptCompilerMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<CScriptCompiler> MakeScreenCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                    IScriptModuleHost* host, int level) {
  if (Maker()) {
    return Maker()(outerVariables, outerFunctions, host, level);
  }
  return std::make_unique<CScriptCompiler>(outerVariables, outerFunctions, host, level);
}
