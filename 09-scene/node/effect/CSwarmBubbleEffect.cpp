/*
 * Moves a set of lights round circles and draws them additively. CreateParticles rolls each
 * light's start, size, speed and turn, Step advances the 24.8 positions, and DrawParticles only
 * reads them.
 */
#include "09-scene/node/effect/CSwarmBubbleEffect.h"

#include <cmath>

#include "02-base/math/CRandom.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/core/Transform2D.h"

namespace {
// 2 pi / 1024.
constexpr double kRadiansPerUnit = 0.006135923151542565;
}  // namespace

void CSwarmBubbleEffect::CreateParticles() {
  // An area under 4 pixels has an empty quarter: RandMod gives 0 there, so the lights start at its corner.
  const std::int32_t quarterW = areaWidth_ / 4;
  const std::int32_t quarterH = areaHeight_ / 4;
  particles_.resize(kCount);
  for (Particle& p : particles_) {
    p.x = ToFixed8(std::int64_t{quarterW} + RandMod(quarterW));
    p.y = ToFixed8(std::int64_t{quarterH} + RandMod(quarterH));
    p.size = RandMod(6) + 2;
    p.speed = RandMod(256) + 256;
    p.heading = RandMod(1024);
    const std::int32_t sign = (RuntimeRand() & 1) != 0 ? -1 : 1;
    // The turn is at least 4 units either way, so no light flies straight.
    p.turn = sign * (RandMod(8) + 4);
  }
}

void CSwarmBubbleEffect::Step() {
  for (Particle& p : particles_) {
    // A constant turn before each move closes the path into a circle: a turn of 8 comes round in
    // 1024 / 8 = 128 steps.
    p.heading += p.turn;
    const double a = static_cast<double>(p.heading) * kRadiansPerUnit;
    p.x = SaturateToInt32(p.speed * std::cos(a) + p.x);
    p.y = SaturateToInt32(p.speed * std::sin(a) + p.y);
  }
}

void CSwarmBubbleEffect::DrawParticles(const CTransform2D& transform, CPixelBuffer& target, const CPixelBuffer& image,
                                       const CRect& clip, std::int32_t flags) {
  for (const Particle& p : particles_) {
    const double scale = p.size * 0.125;
    // The shift drops the fraction: x = 2688 (10.5 pixels) draws at 10. Sizes 2 to 7 scale the
    // picture by 0.25 to 0.875.
    CPlacement2D placement(p.x >> 8, p.y >> 8, 1.0, scale, scale, 0.0);
    DrawSprite(target, image, transform, placement, nullptr, kBlendAdd, false, flags, clip);
  }
}
