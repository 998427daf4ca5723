#pragma once

#include <map>
#include <memory>
#include <string>

#include "05-script/CScriptStruct.h"
#include "15-game/story/CStoryMethod.h"

// A compiled story-flow file with the files it includes: its methods by name and its file variables (declared type
// and initial value), names compared exactly, with case.
class CStoryProgram {
 public:
  void Clear() {
    methods_.clear();
    fileVariables_.Clear();
  }
  // A new empty method under the name; an earlier method of that name is dropped.
  CStoryMethod& AddMethod(const std::string& name) {
    std::unique_ptr<CStoryMethod>& slot = methods_[name];
    slot = std::make_unique<CStoryMethod>();
    return *slot;
  }
  const CStoryMethod* FindMethod(const std::string& name) const {
    const auto found = methods_.find(name);
    return found != methods_.end() ? found->second.get() : nullptr;
  }
  const std::map<std::string, std::unique_ptr<CStoryMethod>>& GetMethods() const { return methods_; }
  CScriptStruct& GetFileVariables() { return fileVariables_; }
  const CScriptStruct& GetFileVariables() const { return fileVariables_; }

 private:
  std::map<std::string, std::unique_ptr<CStoryMethod>> methods_;
  CScriptStruct fileVariables_;
};
