#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "02-base/path/CPath.h"

// "VPSystem/FilePath.txt": the paths of every other definition file of the game, one per key. A line is
// "key", "value"; "[ID]" in a value stands for the key, so one pattern can serve every key.
class CFilePathList {
 public:
  enum Key : int {
    kResourceBack,
    kResourceChar,
    kResourceSprite,
    kResourceFace,
    kResourceBGM,
    kResourceSE,
    kData,
    kVoice,
    kChar,
    kStyle,
    kWindow,
    kEpisode,
    kGalleryGraphics,
    kGalleryMusic,
    kGalleryScene,
    kGameChar,
    kGameFavor,
    kGameMap,
    kGameEvent,
    kGameInterrupt,
    kKeyCount
  };

  virtual ~CFilePathList() = default;

  // The key names in key order, as the file writes them.
  static std::string_view GetKeyName(Key key);
  // The key of an exact, case-sensitive name; kKeyCount when there is none.
  static Key FindKey(std::string_view name);

  // Reads the list file into the empty members. Every path must be an entry of its pack.
  void Load(const CPath& path);
  void Clear();

  // The empty path when the file did not name the key.
  const CPath& Get(Key key) const { return paths_[static_cast<std::size_t>(key)]; }

 private:
  std::array<CPath, kKeyCount> paths_;
};
