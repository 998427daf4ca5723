/*
 * Gives the bubble modules one life cycle, leaving creation, stepping and drawing of the particles
 * to the subclass. After a failed load no particles are created.
 */
#include "09-scene/node/effect/CBubbleEffectBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

void CBubbleEffectBase::Start() {
  pending_ = 0;
  ClearParticles();
  if (image_.Load(imagePath_, fileId_, loadLine_)) {
    CreateParticles();
  }
}

void CBubbleEffectBase::Stop() {
  ClearParticles();
  image_.Release();
}

void CBubbleEffectBase::Update(std::int32_t ms) {
  // pending_ keeps the remainder: from 0, 40 ms makes two steps and leaves 8.
  for (int steps = TakeFixedSteps(pending_, ms, kStepMs, false); steps > 0; --steps) {
    Step();
  }
}

void CBubbleEffectBase::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip,
                             std::int32_t flags) {
  CRect area;
  if (image_.Get() != nullptr && ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    DrawParticles(transform, target, *image_.Get(), area, flags);
  }
}

std::int32_t ToFixed8(std::int64_t pixels) { return ClampToInt32(pixels * 256); }

// Adding 1 keeps the logarithm finite at r 0, which gives 12; r 32767 gives 1.
std::int32_t LogSize(std::int32_t r) { return static_cast<std::int32_t>(12.0 - std::log(1.0 + r)); }

std::int32_t RandomSideSpeed() { return (RandMod(16) - 8) * 16; }
