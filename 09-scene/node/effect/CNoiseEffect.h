#pragma once

#include <cstdint>

#include "02-base/path/CPath.h"
#include "09-scene/node/effect/CEffectModule.h"
#include "09-scene/node/effect/EffectSupport.h"

// "LightNoise" and "DarkNoise": film grain. The picture is a strip of sixteen 64 x 64 frames, one shown per 100 ms,
// tiled over the area and added (light) or subtracted (dark).
class CNoiseEffect final : public CEffectModule {
 public:
  static constexpr int kFileId = 20516;
  static constexpr int kLoadLine = 48;

  CNoiseEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image, bool light);

  void Start() override;
  void Stop() override { image_.Release(); }
  void Update(std::int32_t ms) override { elapsed_ += static_cast<std::uint32_t>(ms); }
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return true; }

  // The strip frame shown now: (elapsed / 100) mod 16.
  int GetFrame() const { return static_cast<int>((elapsed_ / 100u) % 16u); }

 private:
  CPath imagePath_;
  CEffectImage image_;
  bool light_;
  std::uint32_t elapsed_ = 0;
};
