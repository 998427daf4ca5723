#pragma once

#include <string>
#include <vector>

#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace scenetest {

// A pack "<name>.dat" of pictures in a fresh base folder, for nodes that load through the image cache: paths
// "<name>\<entry>". The packs, the cache and the base folder are reset at both ends.
class PicturePack {
 public:
  PicturePack(const std::string& name, const std::vector<TestPackEntry>& entries) {
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    GetImageCache().Clear();
    temp_.Write(name + ".dat", AsText(BuildTestPack(name + ".dat", entries)));
  }
  ~PicturePack() {
    GetImageCache().Clear();
    GetPackTable().Clear();
    ResetProgramFolderForTest();
  }
  PicturePack(const PicturePack&) = delete;
  PicturePack& operator=(const PicturePack&) = delete;

 private:
  TempFolder temp_;
};

}  // namespace scenetest
