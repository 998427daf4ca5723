#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;

// The filtered samplers of the generic loops. Coordinates are 16.16 source pixels whose integer part names the
// upper-left of the four neighbours and whose fraction (its top 8 bits) weighs the right and lower ones; every
// channel, alpha included, is mixed as ((c00 (256 - fx) + c10 fx) (256 - fy) + (c01 (256 - fx) + c11 fx) fy) >> 16.

// Quad loops: neighbours outside the limits (the source rectangle, or the image) are replaced by their partner
// inside.
std::uint32_t SampleQuadBilinear(const CPixelBuffer& src, const CRect& limits, std::int32_t u, std::int32_t v);

// Multi-source quad loops: transparent black when none of the four neighbours lies inside the limits; otherwise
// neighbours off the image are replaced by their partner.
std::uint32_t SampleQuadStepBilinear(const CPixelBuffer& src, const CRect& limits, std::int32_t u, std::int32_t v);

// Bilinear stretches: before the first and after the last column (row) of the limits only that column (row) is
// read, without mixing in that direction.
class StretchBilinearSampler {
 public:
  // The limits are the source rectangle when one is given and ends left of the image's right edge, else the whole
  // image; they are kept inside the image.
  StretchBilinearSampler(const CPixelBuffer& src, const CRect* srcRect);

  // Chooses the rows for the 16.16 row coordinate v.
  void SetRow(std::int32_t v);
  // The sample at 16.16 column u of the current row.
  std::uint32_t Sample(std::int32_t u) const;

 private:
  const CPixelBuffer& src_;
  int left_ = 0;
  int top_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
  const std::uint32_t* row0_ = nullptr;
  const std::uint32_t* row1_ = nullptr;
  int fy_ = 0;
  bool mixRows_ = false;
};
