/*
 * Connects the runtime's share-data calls to two program-wide objects, the declaration table and
 * the share variables, and takes the voice table from the game database. Both objects are created
 * on first use.
 */
#include "game/data/GameDataRuntime.h"

#include "game/data/CGameDatabase.h"
#include "game/data/save/CShareVariables.h"

void CGameDataRuntime::ClearShareDeclarations() { GetShareDeclarations().Clear(); }

void CGameDataRuntime::LoadShareDeclarations(const CPath& path) { GetShareDeclarations().Load(path); }

void CGameDataRuntime::ResetShareVariables() { GetEngineShareVariables().Reset(); }

int CGameDataRuntime::ReadShareVariables(const CPath& path) { return GetEngineShareVariables().Read(path); }

int CGameDataRuntime::WriteShareVariables(const CPath& path) { return GetEngineShareVariables().Write(path); }

const IVoiceTable* CGameDataRuntime::GetVoiceTable() const { return &GetGameDatabase().GetVoiceTable(); }

CShareDeclarations& GetShareDeclarations() {
  static CShareDeclarations declarations;
  return declarations;
}

CShareVariables& GetEngineShareVariables() {
  // The variables keep to the declaration table, which is created while this argument is
  // evaluated. It is therefore built first and destroyed last.
  static CShareVariables variables(&GetShareDeclarations());
  // The stages find the share variables through the installed store: installed the first time they are asked for.
  static const bool installed = SetShareVariables(&variables) != &variables;
  // The flag exists only so that its initializer runs once; the cast keeps it from counting as
  // unused.
  static_cast<void>(installed);
  return variables;
}
