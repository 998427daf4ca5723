#pragma once

#include <utility>

#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "07-app/game/DefinitionFiles.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/GameDataRuntime.h"

// The class files the file-path list names, in the first screen's order: backgrounds, characters, faces, sprites.
inline void LoadToolClassFiles(const CGameDatabase& database) {
  static constexpr std::pair<CFilePathList::Key, CClassRegistry::FileKind> kFiles[] = {
      {CFilePathList::kResourceBack, CClassRegistry::kBackFile},
      {CFilePathList::kResourceChar, CClassRegistry::kCharFile},
      {CFilePathList::kResourceFace, CClassRegistry::kFaceFile},
      {CFilePathList::kResourceSprite, CClassRegistry::kSpriteFile},
  };
  CClassRegistry& registry = GetClassRegistry();
  registry.Clear();
  for (const auto& [key, kind] : kFiles) {
    if (!database.GetPath(key).GetText().empty()) {
      registry.Load(database.GetPath(key), kind, nullptr);
    }
  }
}

// The game database and its class files as the game loads them, when the data folder has "VPSystem/FilePath.txt";
// otherwise the database stays empty.
inline void LoadToolGameData() {
  CGameDatabase& database = GetGameDatabase();
  database.Reset();
  if (FindPackedFile(CPath("VPSystem/FilePath.txt")) == 0) {
    database.Load(nullptr, nullptr, nullptr, nullptr);
    LoadToolClassFiles(database);
  }
}

// The definition files the game reads before its first screen: the text styles, fonts and balloon paddings, and the
// share declarations with the share variables at their declared values.
inline void LoadToolDefinitions() {
  CGameDataRuntime runtime;
  LoadTextDefinitionFiles(runtime);
  LoadShareDeclarationFile(runtime);
}
