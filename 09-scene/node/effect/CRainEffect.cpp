/*
 * Draws streaks whose position is computed from a start point and an elapsed time, not accumulated
 * step by step. Update only collects time; PrepareDraw must run before Draw to hand that time to
 * the drops and restart finished ones. Start gives each drop a fixed length, from which its speed,
 * fall time and alpha all follow.
 */
#include "09-scene/node/effect/CRainEffect.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/CRandom.h"
#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/effect/EffectSupport.h"

void CRainEffect::PlaceAtTop(Drop& drop) const {
  // The sum is done in double so that a huge width saturates instead of overflowing.
  drop.x = SaturateToInt32(static_cast<double>(RandMod(SaturateToInt32(areaWidth_ + 200.0))) - 100.0);
  drop.y = -10 * drop.len - 50;
}

std::int32_t CRainEffect::LifeOf(std::int32_t areaHeight, std::int32_t len) {
  if (len <= 0) {
    return 0;
  }
  // For height 600 and len 100 this is 1700 x 16 / 100 = 272 ms, in which the upper end moves 1700
  // pixels, from -1050 to 650.
  const std::int64_t life = (std::int64_t{areaHeight} + 10 * std::int64_t{len} + 100) * 16 / len;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(life, 0, INT32_MAX));
}

int CRainEffect::AlphaOf(std::int32_t len, double opacity) {
  // Len 10 at full opacity gives 52, while len 120 gives 272 and is cut to 255.
  const double alpha = std::floor((2.0 * len + 32.0) * opacity + 0.5);
  return static_cast<int>(std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 255.0));
}

void CRainEffect::Start() {
  pending_ = 0;
  drops_.assign(kCount, Drop{});
  for (Drop& drop : drops_) {
    // The logarithm favours short streaks: draws of 1 to 100000 give sizes 12 down to 1, and those
    // above 22026 all give 1.
    const std::int32_t size = std::max(static_cast<std::int32_t>(12.0 - std::log(RandMod(100000) + 1.0)), 1);
    drop.drift = 1;
    drop.len = 10 * size;
    // Needs len, as does LifeOf.
    PlaceAtTop(drop);
    drop.life = LifeOf(areaHeight_, drop.len);
    drop.elapsed = RandMod(drop.life);
  }
}

void CRainEffect::Update(std::int32_t ms) { AddPending(pending_, ms); }

void CRainEffect::PrepareDraw() {
  for (Drop& drop : drops_) {
    const std::int64_t elapsed = std::int64_t{drop.elapsed} + pending_;
    if (elapsed >= drop.life) {
      // The remainder carries over, even across several falls: 600 ms with a life of 272 leaves
      // 56.
      drop.elapsed = drop.life > 0 ? static_cast<std::int32_t>(elapsed % drop.life) : 0;
      PlaceAtTop(drop);
    } else {
      drop.elapsed = static_cast<std::int32_t>(elapsed);
    }
  }
  pending_ = 0;
}

void CRainEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) {
  CRect area;
  if (!ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(flags, kBlendNormal);
  for (const Drop& drop : drops_) {
    double x1 = drop.x + drop.drift * drop.elapsed * 0.0625;
    double y1 = drop.y + drop.len * drop.elapsed * 0.0625;
    // Ten 16 ms steps of motion, so the streak lies along its path.
    double x2 = x1 + 10.0 * drop.drift;
    double y2 = y1 + 10.0 * drop.len;
    transform.TransformPoint(x1, y1);
    transform.TransformPoint(x2, y2);
    const auto colour = (static_cast<std::uint32_t>(AlphaOf(drop.len, transform.opacity)) << 24) | 0xFFFFFFu;
    DrawBlendLineWide(op, target, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                      static_cast<float>(y2), &area, colour);
  }
}
