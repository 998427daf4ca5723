/*
 * Holds compiled story programs by path text for the whole run, so that story screens on the same
 * file share one program.
 */
#include "15-game/story/CStoryProgramCache.h"

#include "02-base/startup/CGlobalSlot.h"

CStoryProgram* CStoryProgramCache::Find(const std::string& path) {
  const auto found = programs_.find(path);
  return found != programs_.end() ? found->second.get() : nullptr;
}

CStoryProgram& CStoryProgramCache::Add(const std::string& path) {
  std::unique_ptr<CStoryProgram>& slot = programs_[path];
  // Adding a path again destroys its earlier program, so pointers from Find to that one must no
  // longer be used.
  slot = std::make_unique<CStoryProgram>();
  return *slot;
}

namespace {

constinit CGlobalSlot<CStoryProgramCache> gStoryPrograms;

}  // namespace

constinit const CGlobalInit kStoryProgramCacheGlobal = GlobalSlotInit<gStoryPrograms>("story scene object");

CStoryProgramCache& GetStoryProgramCache() { return gStoryPrograms.Get(); }
