#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "02-base/startup/CGlobalInit.h"
#include "09-scene/animation/CAnimationDef.h"

class CPath;

// The animation definitions in use, by the lower-case relative form of their path, each with a use count. A file
// is read on its first acquisition only; entries whose count fell to 0 stay until PurgeUnused.
class CAnimationDefCache {
 public:
  // The definition of the file, loaded on a miss; the level matters only for that first load.
  const CAnimationDef& Acquire(const CPath& path, std::int32_t level);
  // Releasing a path that has no entry, or more often than it was acquired, is an internal error.
  void Release(const CPath& path);
  void PurgeUnused();

  std::int32_t GetUseCount(const CPath& path) const;
  std::size_t GetEntryCount() const { return entries_.size(); }

 private:
  struct Entry {
    std::int32_t uses = 0;
    CAnimationDef definition;
  };
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

// The one cache of the program.
CAnimationDefCache& GetAnimationDefCache();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kAnimationDefCacheGlobal;
