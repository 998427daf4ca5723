/*
 * Builds scene managers, each given a new sound manager of its own, and empties the shared module
 * cache on request.
 */
#include "scene/stage/SceneRuntime.h"

#include "media/CSoundManager.h"
#include "scene/stage/CSceneManager.h"
#include "scene/stage/CSharedModuleCache.h"

std::unique_ptr<ISceneManager> CSceneRuntime::CreateSceneManager() {
  return std::make_unique<CSceneManager>(CreateSoundManager());
}

void CSceneRuntime::ClearModuleCache() { GetSharedModuleCache().Purge(); }

std::unique_ptr<CSoundManager> CSceneRuntime::CreateSoundManager() { return std::make_unique<CSoundManager>(); }
