/*
 * Samples an image at 16.16 coordinates by mixing neighbouring pixels with 8-bit fractions. The
 * quad functions work out their four neighbours on each call and read them through At, which
 * clamps to the image. The stretch sampler settles its limits once in the constructor and its rows
 * once in SetRow, so Sample handles only columns and reads the rows directly. SetRow must run
 * before the first Sample, because the row pointers start out null.
 */
#include "03-image/blend/BilinearSample.h"

#include <algorithm>

#include "03-image/core/PixelBuffer.h"

namespace {

// The four weights add up to 65536, so the shift by 16 brings each channel back to 0..255 and no
// byte spills into the next one.
std::uint32_t MixFour(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11, int fx, int fy) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((c00 >> shift) & 0xFF);
    const int b = static_cast<int>((c10 >> shift) & 0xFF);
    const int c = static_cast<int>((c01 >> shift) & 0xFF);
    const int d = static_cast<int>((c11 >> shift) & 0xFF);
    const int value = ((a * (256 - fx) + b * fx) * (256 - fy) + (c * (256 - fx) + d * fx) * fy) >> 16;
    out |= static_cast<std::uint32_t>(value) << shift;
  }
  return out;
}

// Gives the same bytes as MixFour with its other fraction at 0. For 100 and 200 with f = 64 the
// result is (19200 + 12800) >> 8 = 125.
std::uint32_t MixTwo(std::uint32_t a, std::uint32_t b, int f) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF);
    const int y = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((x * (256 - f) + y * f) >> 8) << shift;
  }
  return out;
}

// The image must be at least 1 by 1, since std::clamp needs an upper bound no lower than the lower
// one.
std::uint32_t At(const CPixelBuffer& src, int x, int y) {
  // Clamped into the image: in-range coordinates are unchanged, a caller's out-of-range rectangle cannot read
  // outside the pixels.
  x = std::clamp(x, 0, src.GetWidth() - 1);
  y = std::clamp(y, 0, src.GetHeight() - 1);
  return src.Row(y)[x];
}

}  // namespace

std::uint32_t SampleQuadBilinear(const CPixelBuffer& src, const CRect& limits, std::int32_t u, std::int32_t v) {
  // The shift rounds down, also below zero: u = -32768 (half a pixel left of 0) gives x0 = -1 and
  // fx = 128.
  const int x0 = u >> 16;
  const int y0 = v >> 16;
  const int fx = (u >> 8) & 0xFF;
  const int fy = (v >> 8) & 0xFF;
  // At an edge both columns become the same one, so fx no longer matters. With limits 0 to 10, x0
  // = -1 reads column 0 twice and x0 = 9 reads column 9 twice.
  const int xa = x0 < limits.left ? x0 + 1 : x0;
  const int xb = x0 + 1 >= limits.right ? x0 : x0 + 1;
  const int ya = y0 < limits.top ? y0 + 1 : y0;
  const int yb = y0 + 1 >= limits.bottom ? y0 : y0 + 1;
  return MixFour(At(src, xa, ya), At(src, xb, ya), At(src, xa, yb), At(src, xb, yb), fx, fy);
}

std::uint32_t SampleQuadStepBilinear(const CPixelBuffer& src, const CRect& limits, std::int32_t u, std::int32_t v) {
  const int x0 = u >> 16;
  const int y0 = v >> 16;
  if (!limits.ContainsPoint(x0, y0) && !limits.ContainsPoint(x0 + 1, y0) && !limits.ContainsPoint(x0, y0 + 1) &&
      !limits.ContainsPoint(x0 + 1, y0 + 1)) {
    return 0;
  }
  const int fx = (u >> 8) & 0xFF;
  const int fy = (v >> 8) & 0xFF;
  // The limits only decided whether to sample. From here the image edges count, so a neighbour
  // outside the limits but on the image is mixed in with its own colour.
  const int xa = x0 < 0 ? x0 + 1 : x0;
  const int xb = x0 + 1 >= src.GetWidth() ? x0 : x0 + 1;
  const int ya = y0 < 0 ? y0 + 1 : y0;
  const int yb = y0 + 1 >= src.GetHeight() ? y0 : y0 + 1;
  return MixFour(At(src, xa, ya), At(src, xb, ya), At(src, xa, yb), At(src, xb, yb), fx, fy);
}

StretchBilinearSampler::StretchBilinearSampler(const CPixelBuffer& src, const CRect* srcRect) : src_(src) {
  const int width = src.GetWidth();
  const int height = src.GetHeight();
  if (srcRect != nullptr && srcRect->right < width) {
    left_ = srcRect->left;
    top_ = srcRect->top;
    lastX_ = srcRect->right - 1;
    lastY_ = srcRect->bottom - 1;
  } else {
    lastX_ = width - 1;
    lastY_ = height - 1;
  }
  // The last column and row are clamped first because left_ and top_ are then clamped against
  // them, which keeps left_ <= lastX_ and top_ <= lastY_ even for an empty rectangle.
  lastX_ = std::clamp(lastX_, 0, width - 1);
  lastY_ = std::clamp(lastY_, 0, height - 1);
  left_ = std::clamp(left_, 0, lastX_);
  top_ = std::clamp(top_, 0, lastY_);
}

void StretchBilinearSampler::SetRow(std::int32_t v) {
  const int y = v >> 16;
  fy_ = (v >> 8) & 0xFF;
  // Only the middle case sets row1_; in the other two it may be null or belong to an earlier row,
  // and mixRows_ keeps Sample from reading it.
  if (y < top_) {
    row0_ = src_.Row(top_);
    mixRows_ = false;
  } else if (y < lastY_) {
    row0_ = src_.Row(y);
    row1_ = src_.Row(y + 1);
    mixRows_ = true;
  } else {
    row0_ = src_.Row(lastY_);
    mixRows_ = false;
  }
}

std::uint32_t StretchBilinearSampler::Sample(std::int32_t u) const {
  const int x = u >> 16;
  const int fx = (u >> 8) & 0xFF;
  // Stopping short of lastX_ keeps x + 1 inside the limits. The last column itself takes the path
  // below, where fx is ignored.
  if (x >= left_ && x < lastX_) {
    if (mixRows_) {
      return MixFour(row0_[x], row0_[x + 1], row1_[x], row1_[x + 1], fx, fy_);
    }
    return MixTwo(row0_[x], row0_[x + 1], fx);
  }
  const int column = x < left_ ? left_ : lastX_;
  return mixRows_ ? MixTwo(row0_[column], row1_[column], fy_) : row0_[column];
}
