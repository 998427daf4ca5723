#include "game/data/GameDataRuntime.h"

#include "game/data/CGameDatabase.h"

void CGameDataRuntime::ClearShareDeclarations() { GetShareDeclarations().Clear(); }

void CGameDataRuntime::LoadShareDeclarations(const CPath& path) { GetShareDeclarations().Load(path); }

const IVoiceTable* CGameDataRuntime::GetVoiceTable() const { return &GetGameDatabase().GetVoiceTable(); }

CShareDeclarations& GetShareDeclarations() {
  static CShareDeclarations declarations;
  return declarations;
}
