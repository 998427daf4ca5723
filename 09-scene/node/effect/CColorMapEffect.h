#pragma once

#include <cstdint>

#include "02-base/path/CPath.h"
#include "09-scene/node/effect/CEffectModule.h"
#include "09-scene/node/effect/EffectSupport.h"

// "ColorMap": every pixel under the area is replaced by the entry of a 256 x 1 map picture that its weighted
// brightness selects, mixed by the node's opacity times the module's alpha. A still filter.
class CColorMapEffect final : public CEffectModule {
 public:
  static constexpr int kFileId = 20514;
  static constexpr int kLoadLine = 61;
  static constexpr int kMapSizeLine = 66;
  static constexpr int kMapAlphaLine = 70;
  static constexpr int kWeightsLine = 74;

  // Weights of red, green and blue (their sum must be 256); alpha 0..1.
  CColorMapEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& map, std::int32_t red,
                  std::int32_t green, std::int32_t blue, double alpha);

  // Loads the map; a map that is not 256 x 1, one with an alpha channel, or weights not adding up to 256 end the
  // program with an internal error.
  void Start() override;
  void Stop() override { map_.Release(); }
  void Update(std::int32_t /*ms*/) override {}
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return false; }

 private:
  CPath mapPath_;
  CEffectImage map_;
  std::int32_t red_;
  std::int32_t green_;
  std::int32_t blue_;
  double alpha_;
};

// The map applied to the pixels of rect (cut to the target) with strength a (0..255 and beyond).
void ApplyColorMap(CPixelBuffer& target, const CRect& rect, const std::uint32_t* map, std::int32_t red,
                   std::int32_t green, std::int32_t blue, int a);
