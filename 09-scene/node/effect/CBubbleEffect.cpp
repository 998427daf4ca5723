/*
 * Moves a fixed number of bubbles in fixed point and draws each as one frame of a strip. The base
 * class drives it: creation after the picture loads, then whole steps, then drawing with the
 * clipped area. Bubbles are recycled in place and keep their size.
 */
#include "09-scene/node/effect/CBubbleEffect.h"

#include <algorithm>

#include "02-base/math/CRandom.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/core/Transform2D.h"

namespace {

constexpr int kFrame = 16;

}  // namespace

void CBubbleEffect::CreateParticles() {
  particles_.resize(kCount);
  for (Particle& p : particles_) {
    p.x = ToFixed8(RandMod(areaWidth_));
    // An area 480 high starts its bubbles at 480 to 960; the 64-bit sum lets the height be
    // INT32_MAX.
    const std::int64_t below =
        RandMod(static_cast<std::int32_t>(std::min<std::int64_t>(areaHeight_ + std::int64_t{1}, INT32_MAX)));
    p.y = ToFixed8(areaHeight_ + below);
    p.size = LogSize(RuntimeRand());
    p.rise = RandMod(13) + 4;
    p.vx = RandomSideSpeed();
    p.vy = 0;
    p.phase = static_cast<std::uint32_t>(RandMod(1000));
  }
}

void CBubbleEffect::Step() {
  for (Particle& p : particles_) {
    p.x = SaturateToInt32(static_cast<double>(p.x) + p.vx);
    p.y = SaturateToInt32(static_cast<double>(p.y) + p.vy);
    // Integer division: rise 4 to 7 all accelerate by 1 per step, 16 by 4.
    p.vy -= p.rise / 4;
    if (p.y < kRestartAbove) {
      p.x = ToFixed8(RandMod(areaWidth_));
      p.y = ToFixed8(std::int64_t{areaHeight_} + 100);
      p.vx = RandomSideSpeed();
      p.vy = 0;
      p.rise = RandMod(13) + 4;
    }
    p.phase += 16;
  }
}

void CBubbleEffect::DrawParticles(const CTransform2D& transform, CPixelBuffer& target, const CPixelBuffer& image,
                                  const CRect& clip, std::int32_t flags) {
  for (const Particle& p : particles_) {
    const int frame = FrameOf(p);
    const CRect source{frame * kFrame, 0, frame * kFrame + kFrame, kFrame};
    // Size 1 draws the frame 4 pixels wide, size 12 draws it 48 wide.
    const double scale = p.size * 0.25;
    CPlacement2D placement(p.x >> 8, p.y >> 8, 0.5, scale, scale, 0.0);
    DrawSprite(target, image, transform, placement, &source, kBlendAdd, false, flags, clip);
  }
}
