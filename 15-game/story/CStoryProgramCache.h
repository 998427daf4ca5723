#pragma once

#include <map>
#include <memory>
#include <string>

#include "02-base/startup/CGlobalInit.h"
#include "15-game/story/CStoryProgram.h"

// The compiled story programs of the run, by the relative path text of their story file: a story file is compiled
// at most once per run, and its program stays until the program ends.
class CStoryProgramCache {
 public:
  // The program of the path, or null.
  CStoryProgram* Find(const std::string& path);
  // A new empty program under the path (the cache holds it before it is compiled).
  CStoryProgram& Add(const std::string& path);
  std::size_t Count() const { return programs_.size(); }
  // Tests: every program goes.
  void Clear() { programs_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<CStoryProgram>> programs_;
};

// The program-wide cache.
CStoryProgramCache& GetStoryProgramCache();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kStoryProgramCacheGlobal;
