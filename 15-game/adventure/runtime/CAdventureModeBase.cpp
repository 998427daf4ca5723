/*
 * Loads an adventure mode in a fixed order and runs its replay, leaving the steps that differ
 * between modes to virtual methods.
 */
#include "15-game/adventure/runtime/CAdventureModeBase.h"

#include "07-app/config/GameConfig.h"
#include "15-game/adventure/runtime/AdventureSystemLayer.h"

void CAdventureModeBase::Load(const CPath& path, const CScriptCommand& command) {
  ResetWaitPoint();
  replay_.Reset();
  // Built before Start, because CAdventureRunner adds its wait icon only when a System layer
  // exists.
  BuildSystemLayer(screen_);
  Start(path, command);
  SettleSystemLayer(screen_);
}

void CAdventureModeBase::ReplayTo(const CSavePosition& position, bool useScreenUpdate) {
  replay_.Run(position, useScreenUpdate, [this](CSoundManager& sound) { CleanUpReplaySounds(sound); });
}

double CAdventureModeBase::GetActionSpeed() { return GetGameConfig().ActionSpeed; }

std::int32_t CAdventureModeBase::GetAutoWait(double /*speed*/) {
  return ComputeAutoWait(GetTextLength(), GetAutoCharWait(), GetAutoBaseWait()).total;
}
