#include "15-game/data/GameDataRuntime.h"

#include "02-base/startup/CGlobalSlot.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CShareVariables.h"

void CGameDataRuntime::ClearShareDeclarations() { GetShareDeclarations().Clear(); }

void CGameDataRuntime::LoadShareDeclarations(const CPath& path) { GetShareDeclarations().Load(path); }

void CGameDataRuntime::ResetShareVariables() { GetEngineShareVariables().Reset(); }

int CGameDataRuntime::ReadShareVariables(const CPath& path) { return GetEngineShareVariables().Read(path); }

int CGameDataRuntime::WriteShareVariables(const CPath& path) { return GetEngineShareVariables().Write(path); }

const IVoiceTable* CGameDataRuntime::GetVoiceTable() const { return &GetGameDatabase().GetVoiceTable(); }

namespace {

constinit CGlobalSlot<CShareDeclarations> gShareDeclarations;

}  // namespace

constinit const CGlobalInit kShareDeclarationsGlobal = GlobalSlotInit<gShareDeclarations>("shared-variable tables");

CShareDeclarations& GetShareDeclarations() { return gShareDeclarations.Get(); }

namespace {

// Made after the shared-variable tables it reads.
constinit CGlobalSlot<CShareVariables> gShareVariables{
    [](void* storage) { ::new (storage) CShareVariables(&GetShareDeclarations()); }};

}  // namespace

// At exit the stages no longer find the store that goes.
constinit const CGlobalInit kShareVariablesGlobal{
    "CShareVariables", &ConstructGlobalSlot<gShareVariables>, [] {
      if (gShareVariables.IsAlive() && GetShareVariables() == &gShareVariables.Get()) {
        SetShareVariables(nullptr);
      }
      gShareVariables.Destroy();
    }};

CShareVariables& GetEngineShareVariables() {
  CShareVariables& variables = gShareVariables.Get();
  // The stages find the share variables through the installed store: installed the first time they are asked for.
  static const bool installed = SetShareVariables(&variables) != &variables;
  static_cast<void>(installed);
  return variables;
}
