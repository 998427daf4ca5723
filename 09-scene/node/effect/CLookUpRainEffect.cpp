/*
 * Simulates drops that fly out from one centre point and draws each as a line along its direction
 * of flight. Start fixes the centre, launches the drops and runs Update once, and later Update
 * calls move them in fixed steps and send those that left back through Launch. Draw changes no
 * drop: it derives length and alpha from the distance to the centre.
 */
#include "09-scene/node/effect/CLookUpRainEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/effect/EffectSupport.h"

namespace {
constexpr std::int32_t kStartAheadMs = 500;
}  // namespace

void CLookUpRainEffect::Launch(Drop& drop) const {
  drop.x = static_cast<std::int32_t>(std::int64_t{centreX_} * 256);
  drop.y = static_cast<std::int32_t>(std::int64_t{centreY_} * 256);
  // Whole degrees and a speed of 5 to 14 pixels per step; speed 10 at heading 0 gives vx = 2560 in
  // 24.8.
  const double heading = RandMod(360) * std::numbers::pi / 180.0;
  const std::int32_t speed = RandMod(10) + 5;
  drop.vx = static_cast<std::int32_t>(speed * std::cos(heading) * 256.0);
  drop.vy = static_cast<std::int32_t>(speed * std::sin(heading) * 256.0);
}

void CLookUpRainEffect::Start() {
  // The centre in 24.8 must fit: a larger area keeps its drops where 24.8 still reaches.
  constexpr std::int32_t kLimit = INT32_MAX / 256;
  centreX_ = std::clamp(areaWidth_ / 2, -kLimit, kLimit);
  centreY_ = std::clamp(areaHeight_ / 2, -kLimit, kLimit);
  pending_ = 0;
  drops_.assign(kCount, Drop{});
  for (Drop& drop : drops_) {
    Launch(drop);
  }
  // Needs the drops and the cleared pending time from above. Without this run the first frame
  // would have every drop at the centre, where length and alpha are both 0.
  Update(kStartAheadMs);
}

void CLookUpRainEffect::Update(std::int32_t ms) {
  // Widened to 64 bits so that adding the margin to a huge area cannot overflow.
  const std::int64_t right = std::int64_t{areaWidth_} + 100;
  const std::int64_t bottom = std::int64_t{areaHeight_} + 100;
  for (int steps = TakeFixedSteps(pending_, ms, kStepMs, false); steps > 0; --steps) {
    for (Drop& drop : drops_) {
      drop.x = SaturateToInt32(static_cast<double>(drop.x) + drop.vx);
      drop.y = SaturateToInt32(static_cast<double>(drop.y) + drop.vy);
      const bool stays =
          (drop.y >> 8) < bottom && drop.y >= kLeaveBefore && (drop.x >> 8) < right && drop.x >= kLeaveBefore;
      if (!stays) {
        Launch(drop);
      }
    }
  }
}

std::int32_t CLookUpRainEffect::DistanceFactor(double dx, double dy) {
  return std::min(SaturateToInt32(std::hypot(dx, dy) * 0.7), 255);
}

void CLookUpRainEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip,
                             std::int32_t flags) {
  CRect area;
  if (!ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(flags, kBlendNormal);
  for (const Drop& drop : drops_) {
    double x1 = drop.x >> 8;
    double y1 = drop.y >> 8;
    // With vx = 2560 the length base is 12800 >> 8 = 50. A drop 100 pixels out has d = 70 and
    // reaches 54 pixels further, and at 200 pixels d = 140 gives 109.
    const std::int32_t d = DistanceFactor(centreX_ - x1, centreY_ - y1);
    const int alpha = std::clamp(SaturateToInt32(std::floor(d * transform.opacity + 0.5)), 0, 255);
    // vx x 5 fits: speeds stay below 15 x 256.
    double x2 = x1 + ((drop.vx * 5) >> 8) * d / 64;
    double y2 = y1 + ((drop.vy * 5) >> 8) * d / 64;
    // Both ends are computed before either is transformed, because TransformPoint overwrites its
    // arguments and x2 builds on x1.
    transform.TransformPoint(x1, y1);
    transform.TransformPoint(x2, y2);
    const auto colour = (static_cast<std::uint32_t>(alpha) << 24) | 0xFFFFFFu;
    DrawBlendLineWide(op, target, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                      static_cast<float>(y2), &area, colour);
  }
}
