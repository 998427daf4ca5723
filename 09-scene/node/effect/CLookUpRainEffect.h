#pragma once

#include <cstdint>
#include <vector>

#include "09-scene/node/effect/CEffectModule.h"

// "LookUpRain": rain seen from below. 400 drops fly outwards from the centre of the area in 16 ms steps, drawn as
// white streaks two pixels wide that grow longer and more opaque the farther they are from the centre; a drop that
// leaves the area by 100 pixels starts again at the centre.
class CLookUpRainEffect final : public CEffectModule {
 public:
  static constexpr int kCount = 400;
  static constexpr std::int32_t kStepMs = 16;
  // -99 pixels in 24.8.
  static constexpr std::int32_t kLeaveBefore = -25344;

  struct Drop {
    std::int32_t x = 0;  // 24.8
    std::int32_t y = 0;  // 24.8
    std::int32_t vx = 0;
    std::int32_t vy = 0;
  };

  CLookUpRainEffect(std::int32_t areaWidth, std::int32_t areaHeight) : CEffectModule(areaWidth, areaHeight) {}

  // Creates the drops at the centre and runs them 500 ms ahead.
  void Start() override;
  void Stop() override { drops_.clear(); }
  void Update(std::int32_t ms) override;
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return true; }

  std::vector<Drop>& GetDrops() { return drops_; }
  std::int32_t GetPending() const { return pending_; }
  // trunc(hypot(centre - p) x 0.7), at most 255: the streak's alpha at full opacity and its length factor.
  static std::int32_t DistanceFactor(double dx, double dy);

 private:
  void Launch(Drop& drop) const;

  std::int32_t centreX_ = 0;
  std::int32_t centreY_ = 0;
  std::int32_t pending_ = 0;
  std::vector<Drop> drops_;
};
