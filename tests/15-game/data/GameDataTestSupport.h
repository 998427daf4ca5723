#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/text/SjisString.h"
#include "13-stage/CSharedModuleCache.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/15-game/data/DataTree.h"
#include "tests/15-game/data/DataTreeFiles.h"
#include "tests/support/CorpusSeeds.h"
#include "tests/support/SjisLiteral.h"
#include "tests/support/TempFolder.h"

// Game data tests run in a temporary base folder whose sub-folders exist only as packs; the database and the
// registry start and end empty, and the boxes are recorded.
class GameDataTest : public testing::Test {
 protected:
  void SetUp() override {
    SetBaseDirectory(temp_.Engine());
    Reset();
    boxes_.SetEcho(false);
  }
  void TearDown() override {
    Reset();
    ResetProgramFolderForTest();
  }

  static void Reset() {
    GetGameDatabase().Reset();
    GetClassRegistry().Clear();
    GetPackTable().Clear();
    GetSharedModuleCache().Purge();
    ResetErrorReportsForTest();
  }

  // Writes one pack per folder of the tree; texts (".txt") become CP932 with CR LF. With a seed target, every text
  // is written as a seed of that fuzz corpus too.
  void WriteTree(const DataTree& tree, const std::string& seedTarget = "") {
    if (!seedTarget.empty()) {
      for (const auto& [path, content] : tree) {
        if (path.ends_with(".txt")) {
          WriteCorpusSeed("DefinitionFile", seedTarget + "-" + path, ShippedText(content));
        }
      }
    }
    for (const auto& [folder, pack] : PackDataTree(tree)) {
      temp_.Write(folder + ".dat", std::string(pack.begin(), pack.end()));
    }
  }

  // The boxes shown so far as "<title> <file id>-<line>".
  std::vector<std::string> Cascade() const {
    std::vector<std::string> boxes;
    for (const platform::BoxRequest& box : boxes_.Boxes()) {
      boxes.push_back(box.title + " " + std::to_string(box.sourceFileId) + "-" + std::to_string(box.line));
    }
    return boxes;
  }

  TempFolder temp_;
  platform::ScopedHeadlessMessageBoxes boxes_;
};
