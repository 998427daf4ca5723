#include "script/compiler/ScriptCompilerInstall.h"

#include "scene/stage/CCompiledBlock.h"
#include "scene/stage/CCompiledModule.h"
#include "script/compiler/CScriptCompiler.h"
#include "base/errors/ErrorReport.h"
#include "script/compiler/CompilerErrors.h"
#include "script/runtime/IScriptCompilerMaker.h"

namespace {
constexpr int kCompileModuleLine = 60;
constexpr int kCompileCommandLine = 2075;

class CEngineCompilerMaker final : public IScriptCompilerMaker {
 public:
  std::unique_ptr<IScriptCompiler> MakeCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                IScriptModuleHost* host, int level) const override {
    return std::make_unique<CScriptCompiler>(outerVariables, outerFunctions, host, level);
  }
};

constinit const CEngineCompilerMaker kEngineCompilerMaker;
}  // namespace

void CScriptCompiler::CompileModule(const CPath& path, CScriptModule& module, bool passMarkers) {
  auto* compiled = dynamic_cast<CCompiledModule*>(&module);
  if (compiled == nullptr) {
    RaiseInternalError(kCompilerFileId, kCompileModuleLine);
  }
  Compile(path, *compiled, passMarkers);
}

void CScriptCompiler::CompileCommandInto(const CScriptCommand& command, const CScriptSourceRef& source,
                                         CScriptModule& module, CStatementBlock& block) {
  auto* compiledModule = dynamic_cast<CCompiledModule*>(&module);
  auto* compiledBlock = dynamic_cast<CCompiledBlock*>(&block);
  if (compiledModule == nullptr || compiledBlock == nullptr) {
    RaiseInternalError(kCompilerFileId, kCompileCommandLine);
  }
  CompileCommand(command, source, *compiledModule, *compiledBlock);
}

void InstallScriptCompiler() { InstallScriptCompilerMaker(&kEngineCompilerMaker); }
