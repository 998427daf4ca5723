#pragma once

class CPath;
class CScriptCommand;
class CScriptModule;
class CStatementBlock;
struct CScriptSourceRef;

// What a script host compiles through, on demand: a script file into its module, or one command where it was
// written. The compiler is built above the hosts that use it; they reach it only through this.
class IScriptCompiler {
 public:
  virtual ~IScriptCompiler() = default;
  IScriptCompiler(const IScriptCompiler&) = delete;
  IScriptCompiler& operator=(const IScriptCompiler&) = delete;

  // Compiles the file into the module, which its set holds already (so that a `module` directive leading back to
  // it finds it).
  virtual void CompileModule(const CPath& path, CScriptModule& module, bool passMarkers) = 0;
  // One command with argument values, compiled against the module of the file it was written in, into the block.
  virtual void CompileCommandInto(const CScriptCommand& command, const CScriptSourceRef& source, CScriptModule& module,
                                  CStatementBlock& block) = 0;

 protected:
  IScriptCompiler() = default;
};
