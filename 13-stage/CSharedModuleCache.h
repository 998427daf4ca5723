#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"

class CCompiledModule;
class CPath;

// The program-wide cache of compiled modules that many script hosts share, keyed like the module sets, with the
// number of sets that hold each. A module stays compiled at a count of 0 until Purge.
class CSharedModuleCache {
 public:
  CSharedModuleCache() = default;
  // A module still counted is the internal error of a set never cleared; the modules are deleted in any case.
  ~CSharedModuleCache();
  CSharedModuleCache(const CSharedModuleCache&) = delete;
  CSharedModuleCache& operator=(const CSharedModuleCache&) = delete;

  bool Contains(const CPath& path) const;
  // A new entry with a use count of 1; a key already cached is an internal error.
  void Add(const std::string& key, std::unique_ptr<CCompiledModule> module);
  // One use more; the module, or null when the key is not cached.
  CCompiledModule* Attach(const std::string& key);
  // One use less; a key not cached, or a count below 0, is an internal error.
  void Release(const std::string& key);
  // Deletes the modules no set uses.
  void Purge();

  // The use count, -1 when the key is not cached.
  int GetUseCount(std::string_view key) const;

 private:
  struct Entry {
    int useCount = 0;
    std::unique_ptr<CCompiledModule> module;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

// The program's cache.
CSharedModuleCache& GetSharedModuleCache();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kSharedModuleCacheGlobal;
