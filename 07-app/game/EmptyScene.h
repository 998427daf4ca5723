#pragma once

#include "07-app/game/GameRuntime.h"

// A scene with nothing in it: it shows black frames. Scenes that need only a few of the hooks build on it.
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
