#pragma once

#include <memory>

#include "02-base/path/CPath.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/story/CGameProgress.h"

// Reads a save file ("KZD01PLY") into play (Read resets it first) as the tools read one: with the game's progress,
// or else as the engine alone writes one (a save without game progress). When both refuse it, the result is the
// game's reading's, unless that met only damaged data inside a section: the framing fault the plain reading met says
// more. The game's progress stays installed only when its reading took the file.
inline int ReadPlaySave(const CPath& path, CPlayData& play) {
  SetGameProgressFactory([]() -> std::unique_ptr<IGameProgress> { return std::make_unique<CGameProgress>(); });
  const int result = play.Read(path);
  if (result == CPlayData::kOk) {
    return result;
  }
  SetGameProgressFactory(nullptr);
  CPlayData plain(false);
  const int plainResult = plain.Read(path);
  if (plainResult == CPlayData::kOk) {
    play.AssignFrom(plain);
  }
  return plainResult == CPlayData::kOk || result == CPlayData::kReadError ? plainResult : result;
}
