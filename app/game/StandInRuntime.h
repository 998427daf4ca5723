#pragma once

#include "app/IdleCursor.h"
#include "app/KeyListener.h"
#include "app/ListenerChain.h"
#include "app/game/GameRuntime.h"

// The part of the game program's runtime the application shell can give by itself: the image cache and scan-line
// buffers, the text definitions and caches. Scenes, sound and share data are stand-ins here (an empty scene that
// shows black frames, a scene manager that keeps the key listener and the idle cursor on its chain, no sound
// device, no share data, no voices); the layers above replace them (the stage's runtime, the game data's).

class CEmptyScene : public IGameScene {
 public:
  void InputStep() override {}
  void Update(std::uint32_t) override {}
  void PrepareDraw(const CTransform2D&) override {}
  // Fills the clipped area black.
  void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) override;
  // Presents the whole picture.
  void Present(CDisplay& display) override;
  void InvalidateAll() override {}
};

class CStandInSceneManager : public ISceneManager, public CListenerChain {
 public:
  CStandInSceneManager() = default;
  ~CStandInSceneManager() override;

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

class CStandInRuntime : public IGameRuntime {
 public:
  std::unique_ptr<ISceneManager> CreateSceneManager() override;
  void PurgeAnimationDefinitions() override {}
  void TrimImageCache() override;
  void PurgeImageCache() override;
  void EnsureScanlineBuffers(int lines) override;
  void ClearModuleCache() override {}
  void ClearTextDefinition(TextDefinition table) override;
  void LoadTextDefinition(TextDefinition table, const CPath& path) override;
  void ClearFontCaches() override;
  void ProbePhysicalMemory() override;
  void AcquireSoundDevice() override {}
  void ReleaseSoundDevice() override {}
  std::unique_ptr<INoiseCutBuffer> CreateNoiseCutBuffer() override { return nullptr; }
  void ClearShareDeclarations() override {}
  void LoadShareDeclarations(const CPath&) override {}
  void ResetShareVariables() override {}
  int ReadShareVariables(const CPath&) override { return 0; }
  int WriteShareVariables(const CPath&) override { return 0; }
  const IVoiceTable* GetVoiceTable() const override { return nullptr; }
};
