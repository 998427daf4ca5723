#pragma once

#include <cstdint>
#include <vector>

#include "09-scene/node/effect/CEffectModule.h"

// "Rain": 150 white streaks two pixels wide fall through the area on closed-form paths. A streak starts with its
// lower end 50 pixels above the area, its fall ends when its upper end is 50 pixels below the bottom, and it
// starts again from a new column; its length and speed (len pixels per 16 ms) stay for its whole life.
class CRainEffect final : public CEffectModule {
 public:
  static constexpr int kCount = 150;

  struct Drop {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t drift = 1;  // horizontal pixels per 16 ms
    std::int32_t len = 10;   // 10..120: vertical pixels per 16 ms, a tenth of the streak
    std::int32_t elapsed = 0;
    std::int32_t life = 0;  // ms of one fall; 0 when the area gives none
  };

  CRainEffect(std::int32_t areaWidth, std::int32_t areaHeight) : CEffectModule(areaWidth, areaHeight) {}

  void Start() override;
  void Stop() override { drops_.clear(); }
  // Time is taken when drawing.
  void Update(std::int32_t ms) override;
  void PrepareDraw() override;
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return true; }

  std::vector<Drop>& GetDrops() { return drops_; }
  // ((H + 10 len + 100) x 16) / len, never negative.
  static std::int32_t LifeOf(std::int32_t areaHeight, std::int32_t len);
  // floor((2 len + 32) x opacity + 0.5) in 0..255.
  static int AlphaOf(std::int32_t len, double opacity);

 private:
  void PlaceAtTop(Drop& drop) const;

  std::int32_t pending_ = 0;
  std::vector<Drop> drops_;
};
