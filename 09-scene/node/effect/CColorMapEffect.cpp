/*
 * Recolours what is already drawn under the area through a table of 256 colours. Start loads the
 * map and checks it and the weights, Draw works out the area and the strength, and ApplyColorMap
 * rewrites the target in place. The pixel loop reads the map without asking its size, so it
 * depends on the check in Start.
 */
#include "09-scene/node/effect/CColorMapEffect.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"

CColorMapEffect::CColorMapEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& map, std::int32_t red,
                                 std::int32_t green, std::int32_t blue, double alpha)
    : CEffectModule(areaWidth, areaHeight), mapPath_(map), red_(red), green_(green), blue_(blue), alpha_(alpha) {}

void CColorMapEffect::Start() {
  if (!map_.Load(mapPath_, kFileId, kLoadLine)) {
    return;
  }
  int width = 0;
  int height = 0;
  map_.GetSize(width, height);
  if (width != 256 || height != 1) {
    RaiseInternalError(kFileId, kMapSizeLine);
  }
  if (map_.Get()->HasAlpha()) {
    RaiseInternalError(kFileId, kMapAlphaLine);
  }
  // Summed in 64 bits, so that huge weights cannot wrap round to 256.
  if (static_cast<std::int64_t>(red_) + green_ + blue_ != 256) {
    RaiseInternalError(kFileId, kWeightsLine);
  }
}

void ApplyColorMap(CPixelBuffer& target, const CRect& rect, const std::uint32_t* map, std::int32_t red,
                   std::int32_t green, std::int32_t blue, int a) {
  CRect area;
  if (a <= 0 || !target.IsCreated() || !CRect::Intersect(rect, target.GetBounds(), area)) {
    return;
  }
  // The weights add up to 256 (checked at start), so the index stays within 0..255.
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = target.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t p = row[x];
      // With weights 77, 150 and 29, red 255, green 128 and blue 0 give 38835 >> 8 = 151.
      const std::uint32_t index =
          (static_cast<std::uint32_t>(green) * ((p >> 8) & 0xFFu) +
           static_cast<std::uint32_t>(red) * ((p >> 16) & 0xFFu) + static_cast<std::uint32_t>(blue) * (p & 0xFFu)) >>
          8;
      const std::uint32_t entry = map[index & 0xFFu];
      // From 255 on the entry replaces the whole pixel, top byte included; the mix below keeps the
      // target's top byte.
      if (a >= 255) {
        row[x] = entry;
        continue;
      }
      // Red and blue share one multiply: each 16-bit half holds at most 256 x 255, so they never mix.
      const auto ua = static_cast<std::uint32_t>(a);
      const std::uint32_t redBlue = ((ua * (entry & 0x00FF00FFu) + (256u - ua) * (p & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
      // Hides the weight of the same name to the end of this block only; the next pixel's index
      // uses the weight again.
      const std::uint32_t green = ((ua * (entry & 0x0000FF00u) + (256u - ua) * (p & 0x0000FF00u)) >> 8) & 0x0000FF00u;
      row[x] = (p & 0xFF000000u) | redBlue | green;
    }
  }
}

void CColorMapEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip,
                           std::int32_t /*flags*/) {
  const CPixelBuffer* map = map_.Get();
  if (map == nullptr) {
    return;
  }
  CRect area;
  if (!ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    return;
  }
  // Rounded to nearest: opacity 0.5 with alpha 1 gives 128. Products above 1 pass 255 and count as
  // full strength.
  const int a = SaturateToInt32(std::floor(transform.opacity * alpha_ * 255.0 + 0.5));
  ApplyColorMap(target, area, map->GetPixels(), red_, green_, blue_, a);
}
