#pragma once

#include <cstdint>
#include <vector>

#include "09-scene/node/effect/CBubbleEffectBase.h"

// "SwarmBubble": 16 lights wander on circling paths from the second quarter of the area, added at full opacity.
class CSwarmBubbleEffect final : public CBubbleEffectBase {
 public:
  static constexpr int kFileId = 20508;
  static constexpr int kLoadLine = 40;
  static constexpr int kCount = 16;

  struct Particle {
    std::int32_t x = 0;        // 24.8
    std::int32_t y = 0;        // 24.8
    std::int32_t size = 0;     // 2..7
    std::int32_t speed = 0;    // 256..511, 1/256 pixel per step
    std::int64_t heading = 0;  // 1024 units per turn, never wrapped
    std::int32_t turn = 0;     // +-4..+-11 per step
  };

  CSwarmBubbleEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image)
      : CBubbleEffectBase(areaWidth, areaHeight, image, kFileId, kLoadLine) {}

  std::vector<Particle>& GetParticles() { return particles_; }

 protected:
  void CreateParticles() override;
  void ClearParticles() override { particles_.clear(); }
  void Step() override;
  void DrawParticles(const CTransform2D& transform, CPixelBuffer& target, const CPixelBuffer& image, const CRect& clip,
                     std::int32_t flags) override;

 private:
  std::vector<Particle> particles_;
};
