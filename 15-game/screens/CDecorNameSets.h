#pragma once

#include <array>
#include <set>
#include <string>

// The node paths of the named decor the adventure layer created on a screen, one ordered set per kind, kept in
// step with the node tree. Wherever the sets are searched in order, backgrounds come first, then characters,
// sprites and faces.
class CDecorNameSets {
 public:
  enum Kind : int { kBack, kChar, kSprite, kFace, kKindCount };

  void Insert(Kind kind, const std::string& path) { sets_[kind].insert(path); }
  // A removed node leaves the first set that holds its path.
  void Erase(const std::string& path);
  // A moved node: its old path in the first set that holds it is replaced by the new one; nothing when no set
  // holds the old path.
  void Rename(const std::string& oldPath, const std::string& newPath);
  void Clear();

  const std::set<std::string>& Get(Kind kind) const { return sets_[kind]; }

 private:
  std::set<std::string>* FindHolder(const std::string& path);

  std::array<std::set<std::string>, kKindCount> sets_;
};
