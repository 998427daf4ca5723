#pragma once

class CPath;
class CScriptModuleSet;

// What the compiler and the module sets ask of the script host they work for: its module set, and loading a
// script into it (the `module` directive and the modules an attached shared module names).
class IScriptModuleHost {
 public:
  virtual ~IScriptModuleHost() = default;
  virtual void LoadModule(const CPath& path) = 0;
  virtual CScriptModuleSet* GetModuleSet() = 0;

 protected:
  IScriptModuleHost() = default;
};
