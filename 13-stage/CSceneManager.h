#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "07-app/IdleCursor.h"
#include "07-app/KeyListener.h"
#include "07-app/ListenerChain.h"
#include "07-app/game/GameRuntime.h"
#include "08-media/CSoundManager.h"
#include "13-stage/CScene.h"

// The holder of the scene on screen, the stack of scenes suspended under it and the scenes that left the screen
// but may still be running code (deleted at the start of the next frame). It sits on the main window's listener
// chain with the current stage, the key listener and the idle cursor on its own, and it owns the program's sound
// manager (none when sound is not built in). Every scene change first writes the share variables when they
// changed and makes the next frame count one 17 ms step.
class CSceneManager : public ISceneManager, public CListenerChain {
 public:
  // Results of PopScene.
  static constexpr int kPopDone = 0;
  static constexpr int kPopEmpty = 1;
  static constexpr int kPopRefused = 2;

  explicit CSceneManager(std::unique_ptr<CSoundManager> sound = nullptr);
  ~CSceneManager() override;

  // ISceneManager. Start takes a scene of this subsystem (anything else is an internal error); EndAll is Stop.
  void Start(std::unique_ptr<IGameScene> first) override;
  void EndAll() override { Stop(); }
  IGameScene* GetCurrentScene() override { return current_.get(); }
  void PerformDeferredDeletions() override { DeleteEndedScenes(); }
  void UpdateSoundGroups() override;
  std::optional<std::uint32_t> GetPlayingPosition(const std::string& channelSpec) override;
  CIdleCursor& GetIdleCursor() override { return idleCursor_; }

  void StartScene(std::unique_ptr<CScene> first);
  void Stop();
  // The current scene is suspended and kept under the new one. 0.
  int PushScene(std::unique_ptr<CScene> scene);
  // The current scene ends and the new one replaces it. 0.
  int ChangeScene(std::unique_ptr<CScene> scene);
  // The top suspended scene returns, told the argument: kPopDone, kPopEmpty or kPopRefused.
  int PopScene(const std::string& argument);
  // Ends and deletes the scenes that left the screen.
  void DeleteEndedScenes();

  CScene* GetCurrent() const { return current_.get(); }
  std::size_t GetSuspendedCount() const { return suspended_.size(); }
  // The suspended scenes from the bottom (0) up.
  CScene* GetSuspended(std::size_t index) const {
    return index < suspended_.size() ? suspended_[index].get() : nullptr;
  }
  // The scene the next pop returns to, or null.
  CScene* GetTopSuspended() const { return suspended_.empty() ? nullptr : suspended_.back().get(); }
  std::size_t GetEndedCount() const { return ended_.size(); }
  CSoundManager* GetSoundManager() const { return sound_.get(); }

 private:
  void SaveShareVariables(int line);
  // Suspended, detached and queued for deletion.
  void EndScene(std::unique_ptr<CScene> scene);
  void Attach(std::unique_ptr<CScene> scene);

  std::unique_ptr<CScene> current_;
  std::vector<std::unique_ptr<CScene>> suspended_;
  std::vector<std::unique_ptr<CScene>> ended_;
  std::unique_ptr<CSoundManager> sound_;
  CKeyListener keyListener_;
  CIdleCursor idleCursor_;
  bool started_ = false;
};
