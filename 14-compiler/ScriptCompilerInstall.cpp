/*
 * Gives the script layer a maker that builds a fresh CScriptCompiler for each request and passes
 * its ownership to the caller.
 */
#include "14-compiler/ScriptCompilerInstall.h"

#include "05-script/IScriptCompilerMaker.h"
#include "14-compiler/CScriptCompiler.h"

namespace {
class CEngineCompilerMaker final : public IScriptCompilerMaker {
 public:
  std::unique_ptr<IScriptCompiler> MakeCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                IScriptModuleHost* host, int level) const override {
    return std::make_unique<CScriptCompiler>(outerVariables, outerFunctions, host, level);
  }
};

// The installer gets only this object's address, so it needs static lifetime; constinit has it
// ready before any dynamic initialisation.
constinit const CEngineCompilerMaker kEngineCompilerMaker;
}  // namespace

void InstallScriptCompiler() { InstallScriptCompilerMaker(&kEngineCompilerMaker); }
