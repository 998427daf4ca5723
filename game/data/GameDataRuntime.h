#pragma once

#include "app/game/StandInRuntime.h"
#include "game/data/CShareDeclarations.h"

class CShareVariables;

// The game window's runtime with the game data in place: the share declarations of "System/Data.def", the share
// variables kept in "Share.dat" and the game database's voice table. Scenes and sound are still the stand-in's.
class CGameDataRuntime : public CStandInRuntime {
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
