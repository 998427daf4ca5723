/*
 * Works out the geometry of a transformed draw before any pixel is touched. One pair of functions
 * yields the mapped bounds and clip, in whole or floating-point coordinates; the other yields
 * matching texture and destination corners in 16.16, for nearest or smooth sampling. Both pairs
 * first turn the transform's opacity into a byte and return false when nothing would be drawn.
 * Outputs may be partly written by then, so callers should use the geometry only after true.
 */
#include "03-image/blend/TransformedDrawSetup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"

namespace {

// The size of the source rectangle, or of the image; false when either side is not positive.
bool GetSourceSize(const CRect* srcRect, const CPixelBuffer& src, int& w, int& h) {
  // The subtraction is done in 64 bits because the sides may lie far apart: from -2000000000 to
  // 2000000000 is 4000000000, which does not fit an int and is clamped.
  if (srcRect != nullptr) {
    w = ClampToInt32(std::int64_t{srcRect->right} - srcRect->left);
    h = ClampToInt32(std::int64_t{srcRect->bottom} - srcRect->top);
  } else {
    src.GetSize(w, h);
  }
  return w > 0 && h > 0;
}

// The local clip mapped by the transform, intersected with the destination clip; false when empty or when neither
// clip is given.
bool MapClip(const CTransform2D& transform, const CRect* localClip, const CRect* dstClip, CRect& clip) {
  // Starting from an empty rectangle makes the case without either clip fail the test at the end.
  clip = CRect{};
  if (localClip != nullptr) {
    clip = *localClip;
    // The local clip must be mapped before it meets dstClip, which is already in destination
    // coordinates.
    transform.TransformRect(clip);
    if (dstClip != nullptr) {
      CRect::Intersect(clip, *dstClip, clip);
    }
  } else if (dstClip != nullptr) {
    clip = *dstClip;
  }
  return !clip.IsEmpty();
}

// The steps shared by both bounds forms: opacity, source size, the mapped bounds {0, 0, w, h}, the clip.
template <typename Bounds, typename Map>
bool PrepareMapped(int& opacity, const CRect* srcRect, Bounds& bounds, const CPixelBuffer& src,
                   const CTransform2D& transform, const CRect* localClip, const CRect* dstClip, CRect& clip, Map map) {
  // Written before any test, so the caller has the opacity even when the result is false.
  opacity = GetTransformOpacityByte(transform);
  int w = 0;
  int h = 0;
  if (opacity == 0 || !GetSourceSize(srcRect, src, w, h)) {
    return false;
  }
  // The bounds start at the origin whatever the position of srcRect: a rectangle from 10 to 30
  // gives 0 to 20. Only its size counts here.
  bounds = Bounds{};
  bounds.right = w;
  bounds.bottom = h;
  // The mapping is passed in because CRect and CRectF go through differently named transform
  // methods.
  map(bounds);
  if (bounds.IsEmpty()) {
    return false;
  }
  return MapClip(transform, localClip, dstClip, clip);
}

// Decides whether the far texture edge is pulled in by one 16.16 unit.
enum class Sampling { kNearest, kSmooth };

bool SetupTransformedImage(Sampling sampling, int& opacity, const CRect* offsetRect, const CRect* srcRect,
                           const CPixelBuffer& src, const CTransform2D& transform, bool flipX, bool flipY,
                           TexturePoint texture[4], QuadPoint corners[4]) {
  opacity = GetTransformOpacityByte(transform);
  if (opacity <= 0) {
    return false;
  }
  CRect s = srcRect != nullptr ? *srcRect : src.GetBounds();
  int ox = 0;
  int oy = 0;
  if (offsetRect != nullptr) {
    ox = offsetRect->left;
    oy = offsetRect->top;
    // offsetRect is relative to the source rectangle's corner: with s.left = 10, a range of 5 to
    // 20 selects source columns 15 to 30. Its left and top also become the quad's local origin, so
    // the part is drawn where it would lie in the whole.
    const CRect narrowed{
        ClampToInt32(std::int64_t{s.left} + offsetRect->left), ClampToInt32(std::int64_t{s.top} + offsetRect->top),
        ClampToInt32(std::int64_t{s.left} + offsetRect->right), ClampToInt32(std::int64_t{s.top} + offsetRect->bottom)};
    CRect::Intersect(s, narrowed, s);
  }
  if (s.IsEmpty()) {
    return false;
  }
  // In doubles: a source rectangle far outside any image saturates instead of overflowing.
  const std::int32_t last = sampling == Sampling::kNearest ? 1 : 0;
  std::int32_t uLeft = SaturateToInt32(s.left * 65536.0);
  // For nearest sampling the edge must still fall in the last texel. A right side of 4 gives
  // 262143, which >> 16 is 3; 262144 would give 4, one past the end.
  std::int32_t uRight = SaturateToInt32(s.right * 65536.0 - last);
  std::int32_t vTop = SaturateToInt32(s.top * 65536.0);
  std::int32_t vBottom = SaturateToInt32(s.bottom * 65536.0 - last);
  // Adds the unit back, 262143 - 0 + 1 = 262144, so the quad keeps its full width of 4. This must
  // come before the swaps, which would turn the difference negative.
  const std::int32_t width16 = SaturateToInt32(static_cast<double>(uRight) - uLeft + last);
  const std::int32_t height16 = SaturateToInt32(static_cast<double>(vBottom) - vTop + last);
  // Flipping exchanges texture coordinates only; the destination corners stay, so the image is
  // mirrored in place.
  if (flipX) {
    std::swap(uLeft, uRight);
  }
  if (flipY) {
    std::swap(vTop, vBottom);
  }
  // The order is top left, top right, bottom right, bottom left, and must agree with xs and ys in
  // TransformQuadCorners.
  texture[0] = {uLeft, vTop};
  texture[1] = {uRight, vTop};
  texture[2] = {uRight, vBottom};
  texture[3] = {uLeft, vBottom};
  TransformQuadCorners(transform, ox, oy, width16, height16, corners);
  return true;
}

}  // namespace

// Builds the rectangle in doubles, maps each corner and converts back to 16.16. Corners too far
// out saturate instead of overflowing.
void TransformQuadCorners(const CTransform2D& transform, double x, double y, std::int32_t width16,
                          std::int32_t height16, QuadPoint corners[4]) {
  const double w = width16 / 65536.0;
  const double h = height16 / 65536.0;
  const double xs[4] = {x, x + w, x + w, x};
  const double ys[4] = {y, y, y + h, y + h};
  for (int i = 0; i < 4; ++i) {
    // Copies, since TransformPoint changes its arguments in place.
    double px = xs[i];
    double py = ys[i];
    transform.TransformPoint(px, py);
    corners[i] = {SaturateToInt32(px * 65536.0), SaturateToInt32(py * 65536.0)};
  }
}

int GetTransformOpacityByte(const CTransform2D& transform) {
  // Full (or more): the rounded and clamped byte is 255 without working it out.
  if (transform.opacity >= 1.0) {
    return 255;
  }
  // Adding 0.5 before the floor rounds to nearest: 0.5 gives floor(128.0) = 128, and 0.001 gives
  // 0, which the callers treat as nothing to draw. Negative opacities are clamped to 0.
  const double value = std::floor(transform.opacity * 255.0 + 0.5);
  return std::clamp(SaturateToInt32(value), 0, 255);
}

bool PrepareTransformedDraw(int& opacity, const CRect* srcRect, CRect& bounds, const CPixelBuffer& src,
                            const CTransform2D& transform, const CRect* localClip, const CRect* dstClip, CRect& clip) {
  return PrepareMapped(opacity, srcRect, bounds, src, transform, localClip, dstClip, clip,
                       [&](CRect& r) { transform.TransformRect(r); });
}

bool PrepareTransformedDrawF(int& opacity, const CRect* srcRect, CRectF& bounds, const CPixelBuffer& src,
                             const CTransform2D& transform, const CRect* localClip, const CRect* dstClip, CRect& clip) {
  return PrepareMapped(opacity, srcRect, bounds, src, transform, localClip, dstClip, clip,
                       [&](CRectF& r) { transform.TransformRectF(r); });
}

bool SetupTransformedImageNearest(int& opacity, const CRect* offsetRect, const CRect* srcRect, const CPixelBuffer& src,
                                  const CTransform2D& transform, bool flipX, bool flipY, TexturePoint texture[4],
                                  QuadPoint corners[4]) {
  // The nearest and smooth forms differ only in the sampling value passed here.
  return SetupTransformedImage(Sampling::kNearest, opacity, offsetRect, srcRect, src, transform, flipX, flipY, texture,
                               corners);
}

bool SetupTransformedImageSmooth(int& opacity, const CRect* offsetRect, const CRect* srcRect, const CPixelBuffer& src,
                                 const CTransform2D& transform, bool flipX, bool flipY, TexturePoint texture[4],
                                 QuadPoint corners[4]) {
  return SetupTransformedImage(Sampling::kSmooth, opacity, offsetRect, srcRect, src, transform, flipX, flipY, texture,
                               corners);
}
