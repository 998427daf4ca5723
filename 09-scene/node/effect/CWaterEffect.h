#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "09-scene/node/effect/CMeshEffectBase.h"

// "Water": a damped height field over 8 x 8-pixel cells of the picture. "MakeWave" (x, y, power) drops a ripple
// into it; the slopes of the surface move where each grid corner samples the picture, so the picture ripples in
// place. Heights are in 1/65536 pixel; each step keeps them within +-64 pixels.
class CWaterEffect final : public CMeshEffectBase {
 public:
  static constexpr int kFileId = 20530;
  static constexpr int kLoadLine = 77;
  static constexpr std::int32_t kCell = 8;
  static constexpr std::int32_t kHeightLimit = 0x400000;

  CWaterEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image)
      : CMeshEffectBase(areaWidth, areaHeight, image, kCell, kFileId, kLoadLine) {}

  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  // "MakeWave"; ignored without a grid (the picture did not load).
  void Request(const CScriptCommand& command) override;

  void Step() override;
  // A ripple of power at area pixel (x, y): power << 16 (saturated) at the centre cell, halved per cell of
  // distance up to 8.
  void MakeWave(std::int32_t x, std::int32_t y, std::int32_t power);

  std::int32_t GetStepCount() const { return stepCount_; }
  // The latest heights, row-major.
  const std::vector<std::int32_t>& GetHeights() const { return heights_[Latest()]; }
  std::vector<std::int32_t>& GetHeights() { return heights_[Latest()]; }
  // Where each grid corner samples the picture, as computed by the last Draw.
  struct SourcePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  const std::vector<SourcePoint>& GetSourcePoints() const { return sources_; }

 protected:
  void BuildGrid() override;
  void ClearGrid() override;

 private:
  // Buffer 1 after an even number of steps, buffer 0 after an odd one.
  int Latest() const { return (stepCount_ & 1) != 0 ? 0 : 1; }
  void ComputeSourcePoints();

  std::int32_t stepCount_ = 0;
  std::array<std::vector<std::int32_t>, 2> heights_;
  std::vector<std::int32_t> velocity_;
  std::vector<SourcePoint> sources_;
};
