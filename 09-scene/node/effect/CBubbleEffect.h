#pragma once

#include <cstdint>
#include <vector>

#include "09-scene/node/effect/CBubbleEffectBase.h"

// "Bubble": 64 bubbles rise from below the area, accelerating, animated from a strip of eight 16 x 16 frames
// (one per 100 ms), added at half opacity. A bubble that passes 100 pixels above the top starts again 100 pixels
// below the bottom.
class CBubbleEffect final : public CBubbleEffectBase {
 public:
  static constexpr int kFileId = 20506;
  static constexpr int kLoadLine = 57;
  static constexpr int kCount = 64;
  // 100 pixels above the top, in 24.8.
  static constexpr std::int32_t kRestartAbove = -25600;

  struct Particle {
    std::int32_t x = 0;  // 24.8
    std::int32_t y = 0;  // 24.8
    std::int32_t size = 0;
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    std::int32_t rise = 0;    // 4..16, quarters of the upward acceleration
    std::uint32_t phase = 0;  // animation time in ms
  };

  CBubbleEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image)
      : CBubbleEffectBase(areaWidth, areaHeight, image, kFileId, kLoadLine) {}

  std::vector<Particle>& GetParticles() { return particles_; }
  // (phase / 100) mod 8.
  static int FrameOf(const Particle& particle) { return static_cast<int>((particle.phase / 100u) & 7u); }

 protected:
  void CreateParticles() override;
  void ClearParticles() override { particles_.clear(); }
  void Step() override;
  void DrawParticles(const CTransform2D& transform, CPixelBuffer& target, const CPixelBuffer& image, const CRect& clip,
                     std::int32_t flags) override;

 private:
  std::vector<Particle> particles_;
};
