#pragma once

#include <memory>

#include "07-app/IdleCursor.h"
#include "07-app/KeyListener.h"
#include "07-app/ListenerChain.h"
#include "07-app/game/GameRuntime.h"

// The scene manager the application shell gives by itself: it holds one scene and keeps the key listener and the
// idle cursor on its chain; it knows no sound channels and defers no deletions. The stage's scene manager takes its
// place in the game.
class CSingleSceneManager : public ISceneManager, public CListenerChain {
 public:
  CSingleSceneManager() = default;
  ~CSingleSceneManager() override;

  void Start(std::unique_ptr<IGameScene> first) override;
  void EndAll() override;
  IGameScene* GetCurrentScene() override { return scene_.get(); }
  void PerformDeferredDeletions() override {}
  void UpdateSoundGroups() override {}
  std::optional<std::uint32_t> GetPlayingPosition(const std::string&) override { return std::nullopt; }
  CIdleCursor& GetIdleCursor() override { return idleCursor_; }

 private:
  void Detach();

  std::unique_ptr<IGameScene> scene_;
  CIdleCursor idleCursor_;
  CKeyListener keyListener_;
  bool started_ = false;
};
