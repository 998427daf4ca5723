#pragma once

#include <functional>
#include <memory>

#include "15-game/data/GameDataRuntime.h"

class CSceneManager;

// The game's runtime as the program builds it, with one addition: the scene manager it makes calls the hook at
// the start of every pass of the main loop. The main loop asks the scene manager for the per-frame sound update
// exactly once a pass, after the window messages and before the input step and the frame's clock reading; the hook
// runs just before that update.
class CWalkRuntime : public CGameDataRuntime {
 public:
  using PassHook = std::function<void(CSceneManager& scenes)>;

  explicit CWalkRuntime(PassHook hook) : hook_(std::move(hook)) {}

  std::unique_ptr<ISceneManager> CreateSceneManager() override;

 private:
  PassHook hook_;
};
