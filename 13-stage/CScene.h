#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "07-app/ListenerChain.h"
#include "07-app/game/GameRuntime.h"

class CSceneManager;
class CScriptCommand;

// What the scene manager and the main loop drive: a script stage (or a system screen on one) or the movie scene.
// A scene is a listener chain of its own; the current stage sits on the manager's chain. The main loop's part
// (input step, update, prepare, draw, present) is the game window's scene interface.
class CScene : public IGameScene, public CListenerChain {
 public:
  // Scene kinds (GetSceneKind).
  static constexpr int kKindMovie = 0;
  static constexpr int kKindStage = 1;
  static constexpr int kKindStateStage = 3;

  CScene() = default;
  ~CScene() override = default;

  // Becomes the manager's current scene.
  virtual void Attach(CSceneManager& manager) = 0;
  // Before deletion, after the scene left the screen.
  virtual void End() = 0;
  // A new scene like this one: the same script and start label, nothing else.
  virtual std::unique_ptr<CScene> Clone() const = 0;
  // Pushed under another scene, and back on top.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // The node tree's transforms changed.
  virtual void RefreshTransform() = 0;
  // A named event of the game layer.
  virtual void OnEvent(const CScriptCommand& event) = 0;
  // Asked of the scene below before the leaving one returns to it: false keeps the leaving one current.
  virtual bool CanReturnTo(CScene& leaving, const std::string& argument) = 0;
  virtual void BeforeReturn(CScene& leaving, const std::string& argument) = 0;
  // Called on the scene that is current again.
  virtual void AfterReturn(CScene& scene, const std::string& argument) = 0;
  // The manager retires the scene.
  virtual void Detach() = 0;
  virtual int GetSceneKind() const = 0;
  virtual bool IsStage() const = 0;
};
