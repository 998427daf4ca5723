#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CDisplay;
class CIdleCursor;
class CPath;
class CPixelBuffer;
class CTransform2D;
class IVoiceTable;
struct CRect;

// What the game window needs of the subsystems built above the application shell: the scenes and their manager,
// the sound device, the caches it trims and releases, the text definitions, the share data and the voice table. The
// shell is built first and cannot link them, so they reach it through these interfaces; the program hands the game
// application one runtime that ties them together (each layer's runtime builds on the one below it, from
// CGameRuntimeBase up).

// A scene as the main loop drives it once per pass (a stage or a system screen).
class IGameScene {
 public:
  virtual ~IGameScene() = default;
  virtual void InputStep() = 0;
  virtual void Update(std::uint32_t elapsedMs) = 0;
  virtual void PrepareDraw(const CTransform2D& transform) = 0;
  virtual void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) = 0;
  // Presents the changed parts of the back buffer through the display.
  virtual void Present(CDisplay& display) = 0;
  // The next Draw repaints everything.
  virtual void InvalidateAll() = 0;
};

// The holder of the current scene. Start puts it on the main window's listener chain (after the game window)
// with the key listener and the idle cursor on its own chain; EndAll ends every scene and takes it off again.
class ISceneManager {
 public:
  virtual ~ISceneManager() = default;
  virtual void Start(std::unique_ptr<IGameScene> first) = 0;
  virtual void EndAll() = 0;
  // Null when no scene is current.
  virtual IGameScene* GetCurrentScene() = 0;
  // Finalises and destroys the objects whose deletion was deferred, in the order they were queued.
  virtual void PerformDeferredDeletions() = 0;
  // The per-frame visit of every sound channel and group.
  virtual void UpdateSoundGroups() = 0;
  // The elapsed playing time (ms) of the named channel while its buffer plays; nothing otherwise.
  virtual std::optional<std::uint32_t> GetPlayingPosition(const std::string& channelSpec) = 0;
  virtual CIdleCursor& GetIdleCursor() = 0;
};

// The buffer that keeps the sound device playing silence, so that sounds start without a click.
class INoiseCutBuffer {
 public:
  virtual ~INoiseCutBuffer() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
};

// The definition tables of the text subsystem, in the order the game window loads them.
enum class TextDefinition { kBalloonPadding, kFontList, kTextStyles };

class IGameRuntime {
 public:
  virtual ~IGameRuntime() = default;

  // Scenes.
  virtual std::unique_ptr<ISceneManager> CreateSceneManager() = 0;
  // Forgets the animation definitions nobody uses.
  virtual void PurgeAnimationDefinitions() = 0;

  // Pictures: keeping the image cache within its budget, emptying it of unused pictures, and the scan-line work
  // buffers of the pixel engine.
  virtual void TrimImageCache() = 0;
  virtual void PurgeImageCache() = 0;
  virtual void EnsureScanlineBuffers(int lines) = 0;

  // Scripts: the shared cache of compiled modules.
  virtual void ClearModuleCache() = 0;

  // Text: the definition tables, and the font and glyph caches.
  virtual void ClearTextDefinition(TextDefinition table) = 0;
  virtual void LoadTextDefinition(TextDefinition table, const CPath& path) = 0;
  virtual void ClearFontCaches() = 0;
  virtual void ProbePhysicalMemory() = 0;

  // Sound: the shared device (one per user) and the noise-cut buffer (null when it cannot be made).
  virtual void AcquireSoundDevice() = 0;
  virtual void ReleaseSoundDevice() = 0;
  virtual std::unique_ptr<INoiseCutBuffer> CreateNoiseCutBuffer() = 0;

  // Share data: the declarations of "System/Data.def" and the values kept in "Share.dat". Read and write give 0 on
  // success.
  virtual void ClearShareDeclarations() = 0;
  virtual void LoadShareDeclarations(const CPath& path) = 0;
  virtual void ResetShareVariables() = 0;
  virtual int ReadShareVariables(const CPath& path) = 0;
  virtual int WriteShareVariables(const CPath& path) = 0;

  // The game database's voice definitions, which the settings dialog names (null: none).
  virtual const IVoiceTable* GetVoiceTable() const = 0;
};
