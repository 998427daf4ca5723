/*
 * Checks the additive blits one pixel at a time against hand-worked ARGB values. BlitPixel takes a
 * kernel's name, a path, the destination pixel and then the source pixel, and its result is
 * compared whole, alpha included. The plain, MMX and SSE paths have separate expectations because
 * they differ in rounding and in what they do to alpha.
 */
#include <gtest/gtest.h>

#include "03-image/kernels/AddKernels.h"
#include "KernelTestSupport.h"

namespace {

using kernel_test::Argb;
using kernel_test::BlitPixel;
using enum KernelPath;

class AddKernelsTest : public kernel_test::PerImplementation {};

TEST_P(AddKernelsTest, SaturatesAndTouchesTheAlphaOnlyOnTheSimdPaths) {
  const std::uint32_t d = Argb(100, 100, 100, 100);
  const std::uint32_t s = Argb(200, 200, 200, 200);
  EXPECT_EQ(BlitPixel("BlitAdd", kPlain, d, s), Argb(100, 255, 255, 255));
  EXPECT_EQ(BlitPixel("BlitAdd", kMmx, d, s), Argb(255, 255, 255, 255));
  // The alphas are small here so that their sum, 20 + 30 = 50, shows a real addition rather than
  // saturation.
  EXPECT_EQ(BlitPixel("BlitAdd", kSse, Argb(20, 100, 100, 100), Argb(30, 200, 200, 200)), Argb(50, 255, 255, 255));
  EXPECT_EQ(BlitPixel("StretchBlitNearestAdd", kPlain, d, s), Argb(100, 255, 255, 255));
}

// Half of 3 is 1 when truncated, giving 10 + 1 = 11, but (3 + 1) >> 1 = 2 on SSE, giving 12, in
// the alpha as well.
TEST_P(AddKernelsTest, HalfRoundsUpOnlyOnSse) {
  EXPECT_EQ(BlitPixel("BlitAddHalf", kPlain, Argb(10, 10, 10, 10), Argb(3, 3, 3, 3)), Argb(10, 11, 11, 11));
  EXPECT_EQ(BlitPixel("BlitAddHalf", kMmx, Argb(10, 10, 10, 10), Argb(3, 3, 3, 3)), Argb(10, 11, 11, 11));
  EXPECT_EQ(BlitPixel("BlitAddHalf", kSse, Argb(10, 10, 10, 10), Argb(3, 3, 3, 3)), Argb(12, 12, 12, 12));
}

TEST_P(AddKernelsTest, AlphaWeights) {
  // An opaque source adds whole on the plain path and (s × 255) >> 8 on the MMX path.
  EXPECT_EQ(BlitPixel("BlitAddAlpha", kPlain, Argb(0, 0, 0, 0), Argb(255, 100, 100, 100)), Argb(0, 100, 100, 100));
  // The weight reaches the alpha too: (255 × 255) >> 8 = 254, and (100 × 255) >> 8 = 99.
  EXPECT_EQ(BlitPixel("BlitAddAlpha", kMmx, Argb(0, 0, 0, 0), Argb(255, 100, 100, 100)), Argb(254, 99, 99, 99));
  // sa = 255 and o = 255 give e = 255 on the plain path: the plain add.
  EXPECT_EQ(BlitPixel("BlitAddAlphaOpacity", kPlain, 0, Argb(255, 100, 100, 100), 255), Argb(0, 100, 100, 100));
  EXPECT_EQ(BlitPixel("BlitAddAlphaOpacity", kMmx, 0, Argb(255, 100, 100, 100), 255), Argb(0, 99, 99, 99));
  // A transparent source leaves the destination on every path of the Alpha members.
  const std::uint32_t d = Argb(33, 44, 55, 66);
  for (const char* name :
       {"BlitAddAlpha", "BlitAddAlphaOpacity", "StretchBlitNearestAddAlpha", "StretchBlitNearestAddAlphaOpacity"}) {
    for (const KernelPath path : {kPlain, kMmx}) {
      // The source keeps bright colours under its zero alpha, so a kernel that ignored the alpha
      // would change d.
      EXPECT_EQ(BlitPixel(name, path, d, Argb(0, 250, 250, 250), 200), d) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Implementations, AddKernelsTest, kernel_test::Implementations(),
                         kernel_test::ImplementationName);

}  // namespace
