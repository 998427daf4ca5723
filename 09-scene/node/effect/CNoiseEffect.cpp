/*
 * Covers the area with copies of one frame cut from a picture strip. Update only adds up time,
 * from which Draw picks the frame. Draw maps the clip back into node space to find the tiles worth
 * drawing, then places them through the node's transform. A picture that failed to load is noticed
 * in Draw, not in Start.
 */
#include "09-scene/node/effect/CNoiseEffect.h"

#include <algorithm>
#include <cmath>

#include "03-image/blend/BlendMode.h"
#include "03-image/core/Transform2D.h"

namespace {

constexpr int kTile = 64;

// The bounding box in node space of a target rectangle, saturated well inside the int range.
CRectF NodeSpaceBounds(const CTransform2D& transform, const CRect& rect) {
  CRectF out;
  const double xs[2] = {static_cast<double>(rect.left), static_cast<double>(rect.right)};
  const double ys[2] = {static_cast<double>(rect.top), static_cast<double>(rect.bottom)};
  // The first corner seeds the box; growing it from a zero rectangle would always include the
  // origin.
  bool first = true;
  for (double x : xs) {
    for (double y : ys) {
      double px = x;
      double py = y;
      InverseTransformPoint(transform, px, py);
      // std::clamp passes NaN through, and converting NaN to int is undefined, so it is replaced
      // first. The limit of 1e9 lets Draw cast to int before it clamps.
      px = std::isnan(px) ? 0.0 : std::clamp(px, -1e9, 1e9);
      py = std::isnan(py) ? 0.0 : std::clamp(py, -1e9, 1e9);
      if (first) {
        out = CRectF{px, py, px, py};
        first = false;
      } else {
        out.left = std::min(out.left, px);
        out.top = std::min(out.top, py);
        out.right = std::max(out.right, px);
        out.bottom = std::max(out.bottom, py);
      }
    }
  }
  return out;
}

}  // namespace

CNoiseEffect::CNoiseEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image, bool light)
    : CEffectModule(areaWidth, areaHeight), imagePath_(image), light_(light) {}

void CNoiseEffect::Start() {
  elapsed_ = 0;
  image_.Load(imagePath_, kFileId, kLoadLine);
}

void CNoiseEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) {
  const CPixelBuffer* image = image_.Get();
  CRect area;
  if (image == nullptr || !ComputeAreaClip(transform, areaWidth_, areaHeight_, clip, area)) {
    return;
  }
  const int frame = GetFrame();
  // After 250 ms the frame is 2, which reads columns 128 to 191 of the strip.
  const CRect source{frame * kTile, 0, frame * kTile + kTile, kTile};
  // The last column and row may reach past the area: the clip cuts them.
  const int columns = areaWidth_ / kTile + 1;
  const int rows = areaHeight_ / kTile + 1;
  // Only the tiles that can reach the clip: a huge area costs no more than the target it covers.
  const CRectF visible = NodeSpaceBounds(transform, area);
  // One spare tile is kept on each side. With a visible span of 200 to 300 in an area 640 wide,
  // the first column is 3 - 1 = 2 and the end is 5 + 1 = 6, so columns 2 to 5 are drawn.
  const int firstColumn = std::clamp(static_cast<int>(std::floor(visible.left / kTile)) - 1, 0, columns);
  const int lastColumn = std::clamp(static_cast<int>(std::ceil(visible.right / kTile)) + 1, 0, columns);
  const int firstRow = std::clamp(static_cast<int>(std::floor(visible.top / kTile)) - 1, 0, rows);
  const int lastRow = std::clamp(static_cast<int>(std::ceil(visible.bottom / kTile)) + 1, 0, rows);
  for (int c = firstColumn; c < lastColumn; ++c) {
    for (int r = firstRow; r < lastRow; ++r) {
      CPlacement2D placement(kTile * c, kTile * r);
      DrawSprite(target, *image, transform, placement, &source, light_ ? kBlendAdd : kBlendSub, false, flags, area);
    }
  }
}
