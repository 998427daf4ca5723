// The game's definition files read from a pack as the game reads them: the file-path list, the declarations, the
// voice groups, the definition tables and the class-definition files each end in their tables or in a cascade of
// boxes ending in an abort, never in a crash or a hang. Every input is given to every reader.
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/pack/PackWriter.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "13-stage/CSharedModuleCache.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/CShareDeclarations.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"

namespace {

// A folder of this run that holds the pack "def.dat": the input as "d.txt" and a few files its paths may name.
const CFuzzFolder& DefinitionFileFolder() {
  static const CFuzzFolder folder("definitionfile");
  static const bool based = [] {
    SetBaseDirectory(folder.Engine() + "\\");
    return true;
  }();
  static_cast<void>(based);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string extra = "x";
  std::stringstream pack(std::ios::in | std::ios::out | std::ios::binary);
  CPackWriter writer(pack);
  writer.Begin("def.dat", 4);
  writer.Add("d.txt", std::span(data, size), true);
  for (const char* name : {"a.png", "a.ogg", "Hinata.ogg"}) {
    writer.Add(name, std::span(reinterpret_cast<const std::uint8_t*>(extra.data()), extra.size()), true);
  }
  writer.Finish();
  const std::string bytes = pack.str();
  DefinitionFileFolder().Write("def.dat", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  GetPackTable().Clear();

  const CPath path("def\\d.txt");
  CGameDatabase database;
  CFilePathList paths;
  Guarded([&] { paths.Load(path); });
  Guarded([&] { database.LoadVariableDecls(path); });
  CShareDeclarations declarations;
  Guarded([&] { declarations.Load(path); });
  CVoiceTable voices;
  Guarded([&] { voices.Load(path); });
  CDefinitionTables tables;
  tables.SetVoiceTable(&voices);
  Guarded([&] { tables.LoadStyles(path); });
  Guarded([&] { tables.LoadSE(path); });
  Guarded([&] { tables.LoadCharacters(path); });
  Guarded([&] { tables.LoadStories(path); });
  for (const CClassRegistry::FileKind kind :
       {CClassRegistry::kBackFile, CClassRegistry::kSpriteFile, CClassRegistry::kCharFile, CClassRegistry::kFaceFile}) {
    CClassRegistry registry;
    Guarded([&] { registry.Load(path, kind, nullptr); });
  }
  GetSharedModuleCache().Purge();
  return 0;
}
