#pragma once

#include <cstdint>
#include <vector>

#include "09-scene/node/effect/CBubbleEffectBase.h"

// "FloatBubble": 32 bubbles rise and slow their climb, larger the lower they are (half their size factor at the
// top row, the full one at row 400), added at half opacity. A bubble that passes 100 pixels above the top starts
// again at row 900, whatever the area's height.
class CFloatBubbleEffect final : public CBubbleEffectBase {
 public:
  static constexpr int kFileId = 20507;
  static constexpr int kLoadLine = 44;
  static constexpr int kCount = 32;
  static constexpr std::int32_t kRestartAbove = -25600;
  static constexpr std::int32_t kRestartY = 230400;

  struct Particle {
    std::int32_t x = 0;  // 24.8
    std::int32_t y = 0;  // 24.8
    std::int32_t size = 0;
    std::int32_t vx = 0;
    std::int32_t vy = 0;
  };

  CFloatBubbleEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image)
      : CBubbleEffectBase(areaWidth, areaHeight, image, kFileId, kLoadLine) {}

  std::vector<Particle>& GetParticles() { return particles_; }
  // (y / 204800 + 0.5) x size x 0.25, y in 24.8.
  static double ScaleOf(const Particle& particle);

 protected:
  void CreateParticles() override;
  void ClearParticles() override { particles_.clear(); }
  void Step() override;
  void DrawParticles(const CTransform2D& transform, CPixelBuffer& target, const CPixelBuffer& image, const CRect& clip,
                     std::int32_t flags) override;

 private:
  std::vector<Particle> particles_;
};
