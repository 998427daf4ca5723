#pragma once

#include <cstdint>

#include "02-base/path/CPath.h"
#include "09-scene/node/effect/CEffectModule.h"
#include "09-scene/node/effect/EffectSupport.h"

// What the three bubble modules share: their picture, the 16 ms steps and drawing only inside the area. Start
// loads the picture and, when it loaded, lets the module create its particles; Stop drops both.
class CBubbleEffectBase : public CEffectModule {
 public:
  static constexpr std::int32_t kStepMs = 16;

  CBubbleEffectBase(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image, int fileId, int loadLine)
      : CEffectModule(areaWidth, areaHeight), imagePath_(image), fileId_(fileId), loadLine_(loadLine) {}

  void Start() final;
  void Stop() final;
  void Update(std::int32_t ms) final;
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) final;
  bool IsAnimated() const final { return true; }

  std::int32_t GetPending() const { return pending_; }

 protected:
  virtual void CreateParticles() = 0;
  virtual void ClearParticles() = 0;
  virtual void Step() = 0;
  // Draws every particle with the area clip (never empty).
  virtual void DrawParticles(const CTransform2D& transform, CPixelBuffer& target, const CPixelBuffer& image,
                             const CRect& clip, std::int32_t flags) = 0;

 private:
  CPath imagePath_;
  CEffectImage image_;
  int fileId_;
  int loadLine_;
  std::int32_t pending_ = 0;
};

// value << 8 of the 24.8 positions, saturated to int32 (an area of millions of pixels cannot overflow it).
std::int32_t ToFixed8(std::int64_t pixels);
// ((rand mod 16) - 8) x 16: the sideways speed of a bubble, 1/256 pixel per step.
std::int32_t RandomSideSpeed();
// trunc(12 - ln(1 + r)): the sprite sizes, small ones frequent.
std::int32_t LogSize(std::int32_t r);
