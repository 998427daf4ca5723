#pragma once

class CPath;
class CScriptModule;

// The compiled modules a script host has loaded, keyed by the lower-case full path of their files.
class CScriptModuleSet {
 public:
  virtual ~CScriptModuleSet() = default;
  // The module stored under the path, or null.
  virtual CScriptModule* Find(const CPath& path) = 0;

 protected:
  CScriptModuleSet() = default;
};
