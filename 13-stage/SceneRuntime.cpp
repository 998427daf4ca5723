/*
 * Hands each new scene manager a sound manager from the virtual CreateSoundManager, so a derived
 * runtime can supply its own.
 */
#include "13-stage/SceneRuntime.h"

#include "08-media/CSoundManager.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CSharedModuleCache.h"

std::unique_ptr<ISceneManager> CSceneRuntime::CreateSceneManager() {
  return std::make_unique<CSceneManager>(CreateSoundManager());
}

void CSceneRuntime::ClearModuleCache() { GetSharedModuleCache().Purge(); }

std::unique_ptr<CSoundManager> CSceneRuntime::CreateSoundManager() { return std::make_unique<CSoundManager>(); }
