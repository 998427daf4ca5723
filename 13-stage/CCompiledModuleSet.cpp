/*
 * Keeps the modules of one script host and decides whether a requested script is reused, attached
 * from the shared cache or compiled. A filled entry either owns its module or holds one use of a
 * cached one, and its module pointer serves both cases. LoadScriptModule asks the set first, then
 * the cache for a shared script, and compiles last. Release undoes either kind of holding, and the
 * destructor runs it on what is left.
 */
#include "13-stage/CCompiledModuleSet.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "05-script/IScriptCompilerMaker.h"
#include "05-script/IScriptModuleHost.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CSharedModuleCache.h"

namespace {
constexpr int kSetFileId = 20548;
constexpr int kSetCompilerLine = 230;
}  // namespace

CCompiledModuleSet::CCompiledModuleSet(CSharedModuleCache* cache)
    : cache_(cache != nullptr ? *cache : GetSharedModuleCache()) {}

CCompiledModuleSet::~CCompiledModuleSet() { Clear(); }

CScriptModule* CCompiledModuleSet::Find(const CPath& path) { return FindCompiled(path); }

CCompiledModule* CCompiledModuleSet::FindCompiled(const CPath& path) {
  auto found = entries_.find(path.GetLowerPath());
  return found != entries_.end() ? found->second.module : nullptr;
}

// The entry forgets a shared module before the cache is told, so an error raised there cannot
// leave a pointer to a module this set no longer holds, or lead to a second release.
void CCompiledModuleSet::Release(const std::string& key, Entry& entry) {
  if (entry.shared) {
    entry.shared = false;
    entry.module = nullptr;
    cache_.Release(key);
  }
  entry.owned.reset();
  entry.module = nullptr;
}

CCompiledModule* CCompiledModuleSet::Add(const CPath& path, std::unique_ptr<CCompiledModule> module, bool shared) {
  const std::string& key = path.GetLowerPath();
  Entry& entry = entries_[key];
  // What the key held goes first: giving back an old shared use after cache_.Add would hit the new
  // module under the same key.
  Release(key, entry);
  // Taken before the moves below empty the unique_ptr.
  CCompiledModule* stored = module.get();
  if (shared) {
    cache_.Add(key, std::move(module));
    entry.shared = true;
  } else {
    entry.owned = std::move(module);
  }
  entry.module = stored;
  return stored;
}

CCompiledModule* CCompiledModuleSet::AttachShared(const CPath& path, IScriptModuleHost* host) {
  const std::string& key = path.GetLowerPath();
  Entry& entry = entries_[key];
  if (entry.module != nullptr) {
    return entry.module;
  }
  CCompiledModule* module = cache_.Attach(key);
  if (module == nullptr) {
    // The lookup with operator[] created the entry, so a failed attach removes it again.
    entries_.erase(key);
    RaiseInternalError(kSetFileId, 201);
  }
  // Filled in before the aliases load: a directive leading back to this path then returns at the
  // check above instead of attaching twice.
  entry.shared = true;
  entry.module = module;
  if (host != nullptr) {
    for (const auto& [alias, aliasPath] : module->GetAliases()) {
      host->LoadModule(aliasPath);
    }
  }
  return module;
}

std::vector<CCompiledModule*> CCompiledModuleSet::GetModules() const {
  std::vector<CCompiledModule*> modules;
  for (const auto& [key, entry] : entries_) {
    if (entry.module != nullptr) {
      modules.push_back(entry.module);
    }
  }
  return modules;
}

void CCompiledModuleSet::Clear() {
  // Entries leave the map before their release: a release that reports an error leaves no dangling entry.
  while (!entries_.empty()) {
    auto node = entries_.extract(entries_.begin());
    Release(node.key(), node.mapped());
  }
}

CCompiledModule* LoadScriptModule(CCompiledModuleSet& set, const CPath& path, IScriptModuleHost* host,
                                  const CModuleLoadOptions& options) {
  if (CCompiledModule* module = set.FindCompiled(path)) {
    return module;
  }
  if (options.shared && set.GetCache().Contains(path)) {
    return set.AttachShared(path, host);
  }
  CCompiledModule* module = set.Add(path, std::make_unique<CCompiledModule>(path), options.shared);
  std::unique_ptr<IScriptCompiler> compiler =
      options.makeCompiler ? options.makeCompiler(options.outerVariables, options.outerFunctions, host, options.level)
                           : MakeInstalledScriptCompiler(options.outerVariables, options.outerFunctions, host,
                                                         options.level, kSetFileId, kSetCompilerLine);
  compiler->CompileModule(path, *module, options.passMarkers);
  return module;
}
