/*
 * Counts how many module sets hold each compiled module. Add starts an entry at 1, Attach adds one
 * and Release takes one off, so each successful Add or Attach needs one Release. Release deletes
 * nothing: a pointer from Attach stays good until Purge finds the count at 0 or the cache itself
 * goes.
 */
#include "13-stage/CSharedModuleCache.h"

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalSlot.h"
#include "13-stage/CCompiledModule.h"

namespace {
constexpr int kCacheFileId = 20546;
}  // namespace

CSharedModuleCache::~CSharedModuleCache() {
  for (const auto& [key, entry] : entries_) {
    if (entry.useCount != 0) {
      // The box shows the leak; a destructor may not end the program by throwing.
      try {
        RaiseInternalError(kCacheFileId, 22);
      } catch (const CException&) {
      }
      break;
    }
  }
}

// Looks up by the lower-case path, while the other methods take the key as given, so callers must
// pass keys already in that form.
bool CSharedModuleCache::Contains(const CPath& path) const { return entries_.contains(path.GetLowerPath()); }

void CSharedModuleCache::Add(const std::string& key, std::unique_ptr<CCompiledModule> module) {
  if (entries_.contains(key)) {
    RaiseInternalError(kCacheFileId, 59);
  }
  entries_[key] = Entry{1, std::move(module)};
}

CCompiledModule* CSharedModuleCache::Attach(const std::string& key) {
  auto found = entries_.find(key);
  if (found == entries_.end() || found->second.module == nullptr) {
    return nullptr;
  }
  ++found->second.useCount;
  return found->second.module.get();
}

void CSharedModuleCache::Release(const std::string& key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    RaiseInternalError(kCacheFileId, 90);
  }
  // Checked before the subtraction, so the count cannot drop below 0: from 1, the first release
  // gives 0 and a second is the error.
  if (found->second.useCount <= 0) {
    RaiseInternalError(kCacheFileId, 96);
  }
  --found->second.useCount;
}

void CSharedModuleCache::Purge() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.useCount == 0; });
}

int CSharedModuleCache::GetUseCount(std::string_view key) const {
  auto found = entries_.find(key);
  return found != entries_.end() ? found->second.useCount : -1;
}

namespace {

constinit CGlobalSlot<CSharedModuleCache> gModuleCache;

}  // namespace

constinit const CGlobalInit kSharedModuleCacheGlobal = GlobalSlotInit<gModuleCache>("CSharedModuleCache");

CSharedModuleCache& GetSharedModuleCache() { return gModuleCache.Get(); }
