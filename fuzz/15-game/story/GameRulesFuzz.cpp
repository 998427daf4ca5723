// The game-rule files and the saved game progress as the game reads them: the input is given to the heroine, favor
// and map readers (each ends in its tables or in a cascade of boxes ending in an abort) and read as the progress
// record of a save (a record or the stream's read error), never a crash, a hang or a huge allocation.
#include <cstdint>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameRules.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"
#include "fuzz/support/SerialRoundTrip.h"

namespace {

const CFuzzFolder& GameRulesFolder() {
  static const CFuzzFolder folder("gamerules");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  GameRulesFolder().Write("rules.txt", data, size);
  const CPath path = GameRulesFolder().EnginePath("rules.txt");
  CGameRules rules;
  Guarded([&] { rules.ReadCharacterFile(path); });
  Guarded([&] { rules.ReadFavorFile(path); });
  Guarded([&] { rules.ReadMapFile(path); });
  CGameProgress progress;
  ReadSerialRecord(data, size, progress);
  return 0;
}
