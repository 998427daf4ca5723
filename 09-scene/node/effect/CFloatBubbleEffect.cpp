/*
 * Moves a fixed set of sprites in 24.8 pixel coordinates. CreateParticles scatters them just below
 * the area, Step advances position and speed, and DrawParticles derives each sprite's scale from
 * its current height.
 */
#include "09-scene/node/effect/CFloatBubbleEffect.h"

#include "02-base/math/CRandom.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/core/Transform2D.h"

void CFloatBubbleEffect::CreateParticles() {
  particles_.resize(kCount);
  for (Particle& p : particles_) {
    p.x = ToFixed8(RandMod(areaWidth_));
    p.y = ToFixed8(std::int64_t{RandMod(100)} + areaHeight_);
    p.size = LogSize(RuntimeRand());
    p.vx = RandomSideSpeed();
    p.vy = RandMod(64) * 16;
  }
}

void CFloatBubbleEffect::Step() {
  for (Particle& p : particles_) {
    p.x = SaturateToInt32(static_cast<double>(p.x) + p.vx);
    p.y = SaturateToInt32(static_cast<double>(p.y) + p.vy);
    // The upward pull acts after the move, so a bubble created with vy 1008 sinks for 252 steps
    // before it climbs, ever faster.
    p.vy -= 4;
    if (p.y < kRestartAbove) {
      p.x = ToFixed8(RandMod(areaWidth_));
      p.y = kRestartY;
      p.vx = RandomSideSpeed();
      p.vy = 0;
    }
  }
}

double CFloatBubbleEffect::ScaleOf(const Particle& particle) {
  // The factor is a single-precision constant.
  constexpr float kPerUnit = 1.0f / 204800.0f;
  // The lowest y that survives a step, -25600, gives -0.125 + 0.5 = 0.375, so the factor stays
  // positive.
  return (static_cast<double>(particle.y) * static_cast<double>(kPerUnit) + 0.5) * particle.size * 0.25;
}

void CFloatBubbleEffect::DrawParticles(const CTransform2D& transform, CPixelBuffer& target, const CPixelBuffer& image,
                                       const CRect& clip, std::int32_t flags) {
  for (const Particle& p : particles_) {
    const double scale = ScaleOf(p);
    CPlacement2D placement(p.x >> 8, p.y >> 8, 0.5, scale, scale, 0.0);
    DrawSprite(target, image, transform, placement, nullptr, kBlendAdd, false, flags, clip);
  }
}
