#pragma once

#include "game/data/CShareDeclarations.h"
#include "media/SoundRuntime.h"

class CShareVariables;

// The game window's runtime with sound and the game data in place: the share declarations of "System/Data.def", the share
// variables kept in "Share.dat" and the game database's voice table. Scenes are still the stand-in's.
class CGameDataRuntime : public CSoundRuntime {
 public:
  void ClearShareDeclarations() override;
  void LoadShareDeclarations(const CPath& path) override;
  void ResetShareVariables() override;
  int ReadShareVariables(const CPath& path) override;
  int WriteShareVariables(const CPath& path) override;
  const IVoiceTable* GetVoiceTable() const override;
};

// The program's declaration table.
CShareDeclarations& GetShareDeclarations();
// The program's share variables, declared by that table.
CShareVariables& GetEngineShareVariables();
