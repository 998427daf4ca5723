/*
 * Shares one parsed definition among the users of a file and counts them under its lower-case
 * relative path. Acquire loads on a miss and raises the count, Release only lowers it, and
 * PurgeUnused frees what stands at 0. A reference from Acquire therefore stays good until its use
 * has been released and a purge has run.
 */
#include "09-scene/animation/CAnimationDefCache.h"

#include <iterator>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalSlot.h"

namespace {

constexpr int kAnimationDefCacheFileId = 20599;
constexpr int kUnknownPathLine = 71;
constexpr int kOverReleaseLine = 75;

}  // namespace

const CAnimationDef& CAnimationDefCache::Acquire(const CPath& path, std::int32_t level) {
  const std::string key = path.GetLowerRelativePath();
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    ++found->second->uses;
    return found->second->definition;
  }
  auto entry = std::make_unique<Entry>();
  entry->uses = 1;
  Entry& stored = *entries_.emplace(key, std::move(entry)).first->second;
  // A failed load ends the run; should it be caught, the entry holds what was read and is released as usual.
  stored.definition.Load(path, level);
  return stored.definition;
}

void CAnimationDefCache::Release(const CPath& path) {
  const auto found = entries_.find(path.GetLowerRelativePath());
  if (found == entries_.end()) {
    RaiseInternalError(kAnimationDefCacheFileId, kUnknownPathLine);
  }
  // Tested before the count is lowered, so that it never falls below 0, a value PurgeUnused would
  // not match.
  if (found->second->uses <= 0) {
    RaiseInternalError(kAnimationDefCacheFileId, kOverReleaseLine);
  }
  --found->second->uses;
}

void CAnimationDefCache::PurgeUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The erased iterator is no longer valid, so the walk goes on from the one erase returns.
    it = it->second->uses == 0 ? entries_.erase(it) : std::next(it);
  }
}

std::int32_t CAnimationDefCache::GetUseCount(const CPath& path) const {
  const auto found = entries_.find(path.GetLowerRelativePath());
  // -1 tells a path without an entry from 0, an entry released but not yet purged.
  return found != entries_.end() ? found->second->uses : -1;
}

namespace {

constinit CGlobalSlot<CAnimationDefCache> gAnimationDefs;

}  // namespace

constinit const CGlobalInit kAnimationDefCacheGlobal = GlobalSlotInit<gAnimationDefs>("animation definition cache");

CAnimationDefCache& GetAnimationDefCache() { return gAnimationDefs.Get(); }
