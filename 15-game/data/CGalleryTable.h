#pragma once

#include <set>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CScriptExpr.h"

// The gallery's entries and the registered paths and names that the shared progress data keeps marks for. This
// game names the gallery files but reads none of them: the table stays empty and its queries answer false.
class CGalleryTable {
 public:
  struct Entry {
    std::vector<CPath> paths;
    CScriptExpr condition;
  };

  virtual ~CGalleryTable() = default;

  void Clear();

  // False when no image (sound) is registered, else whether the path's lower-case relative form is.
  bool IsRegisteredImage(const CPath& path) const;
  bool IsRegisteredSound(const CPath& path) const;

  const std::set<std::string>& GetGraphicNames() const { return graphicNames_; }
  const std::set<std::string>& GetSceneNames() const { return sceneNames_; }

 private:
  std::vector<Entry> graphics_;
  std::vector<Entry> music_;
  std::vector<Entry> scenes_;
  std::set<std::string> imagePaths_;
  std::set<std::string> graphicNames_;
  std::set<std::string> soundPaths_;
  std::set<std::string> sceneNames_;
};
