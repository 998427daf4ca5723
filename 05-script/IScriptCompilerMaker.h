#pragma once

#include <memory>

#include "05-script/IScriptCompiler.h"

class CFunctionScope;
class CVariableScope;
class IScriptModuleHost;

// Makes the compilers the script hosts compile through. The program installs the engine's at start-up (as do the
// tools and tests that run scripts); a host that compiles with none installed is an internal error.
class IScriptCompilerMaker {
 public:
  virtual ~IScriptCompilerMaker() = default;

  // The outer scopes and the host may be null; the language level selects old or new behaviour.
  virtual std::unique_ptr<IScriptCompiler> MakeCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                        IScriptModuleHost* host, int level) const = 0;

 protected:
  IScriptCompilerMaker() = default;
};

// Installs the maker (nullptr removes it) and returns the previous one (or nullptr).
const IScriptCompilerMaker* InstallScriptCompilerMaker(const IScriptCompilerMaker* maker);
// A compiler of the installed maker; with none installed, the internal error of the caller's file and line.
std::unique_ptr<IScriptCompiler> MakeInstalledScriptCompiler(CVariableScope* outerVariables,
                                                             CFunctionScope* outerFunctions, IScriptModuleHost* host,
                                                             int level, int fileId, int line);
