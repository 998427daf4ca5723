/*
 * Rewrites pixels that are already in the target, so the result depends on what was drawn before
 * it. Draw reduces the node's area to a target rectangle and hands it to ApplyPixelFilter, which
 * picks a per-row function for ForEachRow to run.
 */
#include "09-scene/node/effect/CPixelFilterEffect.h"

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/effect/EffectSupport.h"

namespace {

// Calls pixel(y, begin, end) once per row of the part of rect inside the target, with end one past
// the last pixel. An empty overlap or a target not yet created leaves everything untouched.
template <class Pixel>
void ForEachRow(CPixelBuffer& target, const CRect& rect, Pixel pixel) {
  CRect area;
  if (!target.IsCreated() || !CRect::Intersect(rect, target.GetBounds(), area)) {
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = target.Row(y);
    pixel(y, row + area.left, row + area.right);
  }
}

std::uint32_t Monochrome(std::uint32_t p) {
  // The weights add up to 256, so white gives 255 x 256 >> 8 = 255 and v always fits in a byte.
  const std::uint32_t v = (77u * ((p >> 16) & 0xFFu) + 28u * ((p >> 8) & 0xFFu) + 151u * (p & 0xFFu)) >> 8;
  return v * 0x010101u;
}

}  // namespace

void ApplyPixelFilter(PixelFilter filter, CPixelBuffer& target, const CRect& rect) {
  switch (filter) {
    case PixelFilter::kMonochrome:
      ForEachRow(target, rect, [](int, std::uint32_t* p, std::uint32_t* end) {
        for (; p != end; ++p) {
          *p = Monochrome(*p);
        }
      });
      return;
    // Filtering the same pixels twice restores them.
    case PixelFilter::kNegative:
      ForEachRow(target, rect, [](int, std::uint32_t* p, std::uint32_t* end) {
        for (; p != end; ++p) {
          *p = ~*p;
        }
      });
      return;
    case PixelFilter::kPosterization:
      ForEachRow(target, rect, [](int, std::uint32_t* p, std::uint32_t* end) {
        for (; p != end; ++p) {
          *p &= 0xFFE0E0E0u;
        }
      });
      return;
    case PixelFilter::kTVRaster:
      ForEachRow(target, rect, [](int y, std::uint32_t* p, std::uint32_t* end) {
        static constexpr std::uint32_t kMasks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
        // Chosen by the target's row, not the area's, so the stripes stay in place when the node
        // moves.
        const std::uint32_t mask = kMasks[y % 3];
        for (; p != end; ++p) {
          *p &= mask;
        }
      });
      return;
  }
}

void CPixelFilterEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip,
                              std::int32_t /*flags*/) {
  CRect area;
  if (ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    ApplyPixelFilter(filter_, target, area);
  }
}
