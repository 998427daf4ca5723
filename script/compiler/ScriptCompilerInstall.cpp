/*
 * Connects CScriptCompiler to the script runtime by registering one constant maker object, through
 * which the runtime can create compilers knowing only their interface.
 */
#include "script/compiler/ScriptCompilerInstall.h"

#include "script/compiler/CScriptCompiler.h"
#include "script/runtime/IScriptCompilerMaker.h"

namespace {
class CEngineCompilerMaker final : public IScriptCompilerMaker {
 public:
  std::unique_ptr<IScriptCompiler> MakeCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                IScriptModuleHost* host, int level) const override {
    return std::make_unique<CScriptCompiler>(outerVariables, outerFunctions, host, level);
  }
};

// Static storage keeps the registered pointer valid, and constinit rules out dynamic
// initialisation.
constinit const CEngineCompilerMaker kEngineCompilerMaker;
}  // namespace

void InstallScriptCompiler() { InstallScriptCompilerMaker(&kEngineCompilerMaker); }
