/*
 * Looks up, removes and renames node paths across the sets of all kinds, with one shared search
 * that picks the set to change.
 */
#include "15-game/screens/CDecorNameSets.h"

std::set<std::string>* CDecorNameSets::FindHolder(const std::string& path) {
  for (std::set<std::string>& set : sets_) {
    if (set.contains(path)) {
      return &set;
    }
  }
  return nullptr;
}

void CDecorNameSets::Erase(const std::string& path) {
  if (std::set<std::string>* set = FindHolder(path)) {
    set->erase(path);
  }
}

void CDecorNameSets::Rename(const std::string& oldPath, const std::string& newPath) {
  if (std::set<std::string>* set = FindHolder(oldPath)) {
    // The new path goes into the set that held the old one, so the node keeps its kind.
    set->erase(oldPath);
    set->insert(newPath);
  }
}

void CDecorNameSets::Clear() {
  for (std::set<std::string>& set : sets_) {
    set.clear();
  }
}
