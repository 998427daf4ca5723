#pragma once

#include <memory>

#include "07-app/game/GameRuntimeBase.h"

// The game window's runtime with sound in place: the shared sound device for the window's life and the noise-cut
// buffer on it. The scenes are still the base's: one scene, no sound channels.
class CSoundRuntime : public CGameRuntimeBase {
 public:
  void AcquireSoundDevice() override;
  void ReleaseSoundDevice() override;
  std::unique_ptr<INoiseCutBuffer> CreateNoiseCutBuffer() override;
};
