#pragma once

#include "07-app/game/GameRuntime.h"

// The base of the game program's runtime: what the application shell gives by itself. It keeps the image cache
// and the scan-line buffers, loads and clears the text definitions and empties the font caches; its scenes are one
// scene without sound, and it has no sound device, no share data and no voices. The runtimes of the layers above
// derive from it and add those (sound in media, scenes in the stage, share data and voices in the game data).
class CGameRuntimeBase : public IGameRuntime {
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
