#pragma once

#include "02-base/startup/CGlobalInit.h"
#include "13-stage/SceneRuntime.h"
#include "15-game/data/CShareDeclarations.h"

class CShareVariables;

// The game window's runtime with the game data in place over the scenes' runtime: the share declarations of
// "System/Data.def", the share variables kept in "Share.dat" and the game database's voice table.
class CGameDataRuntime : public CSceneRuntime {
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
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kShareDeclarationsGlobal;
// The program's share variables, declared by that table.
CShareVariables& GetEngineShareVariables();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kShareVariablesGlobal;
