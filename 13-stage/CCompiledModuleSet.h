#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "05-script/CScriptModuleSet.h"

class CCompiledModule;
class CSharedModuleCache;
class IScriptModuleHost;

// The modules a script host has loaded, keyed by the lower-case full path of their files: its own modules, and
// shared ones it holds one use of in the shared cache.
class CCompiledModuleSet final : public CScriptModuleSet {
 public:
  // The cache shared modules come from; the program's cache by default.
  explicit CCompiledModuleSet(CSharedModuleCache* cache = nullptr);
  ~CCompiledModuleSet() override;
  CCompiledModuleSet(const CCompiledModuleSet&) = delete;
  CCompiledModuleSet& operator=(const CCompiledModuleSet&) = delete;

  CScriptModule* Find(const CPath& path) override;
  CCompiledModule* FindCompiled(const CPath& path);
  // Stores the module under the path's key, releasing what the key held. A shared module goes to the cache with
  // a use count of 1 and the set holds that use. Returns the module.
  CCompiledModule* Add(const CPath& path, std::unique_ptr<CCompiledModule> module, bool shared);
  // The module of the key, taking one use of the cached one when the set has none; then the modules it names
  // through `module` directives are loaded into the host too.
  CCompiledModule* AttachShared(const CPath& path, IScriptModuleHost* host);
  // Releases every entry.
  void Clear();

  std::size_t GetCount() const { return entries_.size(); }
  // The modules in key order.
  std::vector<CCompiledModule*> GetModules() const;
  CSharedModuleCache& GetCache() const { return cache_; }

 private:
  struct Entry {
    bool shared = false;
    CCompiledModule* module = nullptr;
    std::unique_ptr<CCompiledModule> owned;
  };
  void Release(const std::string& key, Entry& entry);

  CSharedModuleCache& cache_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// Loads a script into the host's set as a stage does: nothing when the set has it; a shared module the cache
// holds is attached; otherwise a new module is registered (in the cache too when shared) before it is compiled, so
// that a `module` directive leading back to it finds it. The compiler runs at the language level, with pass
// markers when asked, and is the one the options make when they name a maker (a dialect of the language), else
// the installed one.
class CVariableScope;
class CFunctionScope;
class IScriptCompiler;
struct CModuleLoadOptions {
  using CompilerMaker = std::function<std::unique_ptr<IScriptCompiler>(
      CVariableScope* outerVariables, CFunctionScope* outerFunctions, IScriptModuleHost* host, int level)>;
  bool shared = false;
  bool passMarkers = false;
  int level = 700;
  CVariableScope* outerVariables = nullptr;
  CFunctionScope* outerFunctions = nullptr;
  CompilerMaker makeCompiler;
};
CCompiledModule* LoadScriptModule(CCompiledModuleSet& set, const CPath& path, IScriptModuleHost* host,
                                  const CModuleLoadOptions& options);
