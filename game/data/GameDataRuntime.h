#pragma once

#include "app/game/StandInRuntime.h"
#include "game/data/CShareDeclarations.h"

// The game window's runtime with the game data in place: the share declarations of "System/Data.def" and the
// game database's voice table. Scenes, sound, and the share variables kept in "Share.dat" are still the stand-in's.
class CGameDataRuntime : public CStandInRuntime {
 public:
  void ClearShareDeclarations() override;
  void LoadShareDeclarations(const CPath& path) override;
  const IVoiceTable* GetVoiceTable() const override;
};

// The program's declaration table.
CShareDeclarations& GetShareDeclarations();
