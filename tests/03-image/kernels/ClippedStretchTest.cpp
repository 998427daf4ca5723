// A partial redraw paints a stretched picture piece by piece, each piece through a clip: every pixel a clipped stretch
// keeps must be the pixel the whole stretch paints there, whichever sampler, along either axis. The hard cases start
// a hair off a whole or a half pixel: worked out where a clip starts, far from the stretch's first pixel, the hair is
// lost in the rounding, and with a step that puts the first sample just before a pixel's edge (an even one), a
// sample then lands a unit further, in the next source pixel or with the other weight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/BilinearKernels.h"
#include "03-image/kernels/NormalKernels.h"

namespace {

// The drawn strip: long along the stretched axis, a few pixels across it.
constexpr int kLength = 260;
constexpr int kAcross = 6;
constexpr int kSourceLength = 64;
constexpr std::uint32_t kUnpainted = 0xFF00FF00u;

// Every pixel differs from its neighbours along the axis in every channel, by more than a filter's rounding.
CPixelBuffer Stripes(bool alongX) {
  CPixelBuffer picture;
  const int width = alongX ? kSourceLength : kAcross;
  const int height = alongX ? kAcross : kSourceLength;
  picture.Create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto i = static_cast<std::uint32_t>(alongX ? x : y);
      const auto j = static_cast<std::uint32_t>(alongX ? y : x);
      picture.Row(y)[x] =
          0xFF000000u | ((i * 97u + j * 13u) & 0xFFu) << 16 | ((i * 61u + 40u) & 0xFFu) << 8 | ((i * 151u) & 0xFFu);
    }
  }
  picture.SetHasAlpha(false);
  return picture;
}

struct Sampler {
  const char* name;
  void (*draw)(CPixelBuffer&, const CRectF*, const CPixelBuffer&, const CRect*, const CRect*);
};
constexpr Sampler kSamplers[] = {{"nearest", &StretchBlitNearest}, {"bilinear", &StretchBlitBilinear}};

// The first pixel inside the clip where the clipped drawing differs from the whole one, or "none".
std::string FirstKeptDifference(const CPixelBuffer& clipped, const CPixelBuffer& whole, const CRect& clip) {
  for (int y = clip.top; y < clip.bottom; ++y) {
    for (int x = clip.left; x < clip.right; ++x) {
      if (clipped.Row(y)[x] != whole.Row(y)[x]) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %08X instead of %08X", x, y, clipped.Row(y)[x], whole.Row(y)[x]);
        return text;
      }
    }
  }
  return "none";
}

TEST(ClippedStretchTest, AClippedStretchDrawsEachKeptPixelAsTheWholeStretchDoes) {
  // Starts on, and a hair before and after, a whole and a half pixel; scales whose steps are even (with sizes a hair
  // short of the scale, the nearest sampler's step loses the unit it keeps off the last pixel) and odd.
  const double kStarts[] = {3.0, 3.5, 17.0, 17.5};
  const double kScales[] = {1.0, 2.0, 0.5, 3.0, 1.5, 0.75};
  const double kSizeHairs[] = {0.0, -1e-6, 1e-6};
  for (const bool alongX : {true, false}) {
    const CPixelBuffer picture = Stripes(alongX);
    for (const Sampler& sampler : kSamplers) {
      for (const double start : kStarts) {
        for (const double place : {start, std::nextafter(start, 0.0), std::nextafter(start, 100.0)}) {
          for (const double scale : kScales) {
            for (const double sizeHair : kSizeHairs) {
              const double end = place + kSourceLength * scale * (1.0 + sizeHair);
              const CRectF rect = alongX ? CRectF{place, 0, end, kAcross} : CRectF{0, place, kAcross, end};
              const int width = alongX ? kLength : kAcross;
              const int height = alongX ? kAcross : kLength;
              CPixelBuffer whole;
              whole.CreateFilled(width, height, kUnpainted);
              sampler.draw(whole, &rect, picture, nullptr, nullptr);
              for (int from = static_cast<int>(start) + 1; from < end; from += 11) {
                const CRect clip = alongX ? CRect{from, 0, kLength, kAcross} : CRect{0, from, kAcross, kLength};
                CPixelBuffer clipped;
                clipped.CreateFilled(width, height, kUnpainted);
                sampler.draw(clipped, &rect, picture, nullptr, &clip);
                const std::string difference = FirstKeptDifference(clipped, whole, clip);
                if (difference != "none") {
                  char where[160];
                  std::snprintf(where, sizeof where, "%s along %s, from %.17g scaled by %g%+g, clipped from %d",
                                sampler.name, alongX ? "x" : "y", place, scale, sizeHair, from);
                  ADD_FAILURE() << where << ": " << difference;
                  break;
                }
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
