/*
 * Keeps one program-wide pointer to a compiler maker and forwards requests for compilers to it, so
 * installation must come before the first request.
 */
#include "05-script/IScriptCompilerMaker.h"

#include "02-base/errors/ErrorReport.h"

namespace {
// Not owned: nothing here deletes the maker, so it must outlive its installation.
const IScriptCompilerMaker* gInstalledCompilerMaker = nullptr;
}  // namespace

const IScriptCompilerMaker* InstallScriptCompilerMaker(const IScriptCompilerMaker* maker) {
  const IScriptCompilerMaker* previous = gInstalledCompilerMaker;
  gInstalledCompilerMaker = maker;
  return previous;
}

std::unique_ptr<IScriptCompiler> MakeInstalledScriptCompiler(CVariableScope* outerVariables,
                                                             CFunctionScope* outerFunctions, IScriptModuleHost* host,
                                                             int level, int fileId, int line) {
  // The caller's fileId and line serve this error alone and are not passed to the maker.
  if (gInstalledCompilerMaker == nullptr) {
    RaiseInternalError(fileId, line);
  }
  return gInstalledCompilerMaker->MakeCompiler(outerVariables, outerFunctions, host, level);
}
