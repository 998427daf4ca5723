#include "15-game/screens/Thumbnail.h"

#include "02-base/math/CRect.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/kernels/BilinearKernels.h"
#include "09-scene/node/CNodeBase.h"

namespace {

constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The whole of src onto the whole of dst.
void ScaleOnto(CPixelBuffer& dst, const CPixelBuffer& src) {
  const CRectF whole{0.0, 0.0, static_cast<double>(dst.GetWidth()), static_cast<double>(dst.GetHeight())};
  StretchBlitBilinear(dst, &whole, src, nullptr, nullptr);
}

}  // namespace

void MakeThumbnail(CNodeBase& node, CPixelBuffer& picture, int width, int height) {
  if (picture.Create(width, height) != 0) {
    return;
  }
  CPixelBuffer canvas;
  CPixelBuffer half;
  CPixelBuffer quarter;
  // Halving in steps keeps the small picture smooth: one bilinear step from 800 to 80 would skip most pixels.
  if (canvas.CreateFilled(kCanvasWidth, kCanvasHeight, kOpaqueWhite) != 0 ||
      half.Create(kCanvasWidth / 2, kCanvasHeight / 2) != 0 ||
      quarter.Create(kCanvasWidth / 4, kCanvasHeight / 4) != 0) {
    return;
  }
  const CTransform2D identity;
  node.DrawRegion(canvas, identity, CRect{0, 0, kCanvasWidth, kCanvasHeight}, 1);
  ScaleOnto(half, canvas);
  ScaleOnto(quarter, half);
  ScaleOnto(picture, quarter);
}
