#pragma once

#include <memory>

#include "08-media/SoundRuntime.h"

class CSoundManager;

// The game window's runtime with the scenes in place: the scene manager of the stages and the shared cache of
// compiled modules, over the sound runtime. The scene manager owns the sound manager that CreateSoundManager gives.
class CSceneRuntime : public CSoundRuntime {
 public:
  std::unique_ptr<ISceneManager> CreateSceneManager() override;
  void ClearModuleCache() override;

  virtual std::unique_ptr<CSoundManager> CreateSoundManager();
};
