/*
 * Pins single pixels of the multiply members on forced paths, once per available implementation.
 * The expected values follow from products shifted right by 8, which lose a little even at full
 * white, and from the paths' different handling of alpha.
 */
#include <gtest/gtest.h>

#include "03-image/kernels/MultiplyKernels.h"
#include "KernelTestSupport.h"

namespace {

using kernel_test::Argb;
using kernel_test::BlitPixel;
using enum KernelPath;

class MultiplyKernelsTest : public kernel_test::PerImplementation {};

TEST_P(MultiplyKernelsTest, WhiteAndBlack) {
  for (const KernelPath path : {kPlain, kMmx}) {
    // White times white is (255 × 255) >> 8 = 254, so each channel ends at 0xFE.
    EXPECT_EQ(BlitPixel("BlitMultiply", path, 0xFFFFFFFFu, 0xFFFFFFFFu) & 0xFFFFFFu, 0xFEFEFEu);
    EXPECT_EQ(BlitPixel("BlitMultiply", path, 0xFF123456u, 0xFF000000u) & 0xFFFFFFu, 0u);
  }
  // The plain path keeps the alpha; the MMX path multiplies it by the source's.
  EXPECT_EQ(BlitPixel("BlitMultiply", kPlain, Argb(200, 100, 100, 100), Argb(128, 255, 255, 255)) >> 24, 200u);
  // (200 × 128) >> 8 = 100.
  EXPECT_EQ(BlitPixel("BlitMultiply", kMmx, Argb(200, 100, 100, 100), Argb(128, 255, 255, 255)) >> 24, 100u);
}

TEST_P(MultiplyKernelsTest, OpacityHalfEqualsHalf) {
  std::mt19937 random(5);
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t d = static_cast<std::uint32_t>(random());
    const std::uint32_t s = static_cast<std::uint32_t>(random());
    // Opacity 128 is half of 256, so both members must agree on colour; the alpha is masked out of
    // the comparison.
    EXPECT_EQ(BlitPixel("BlitMultiplyOpacity", kPlain, d, s, 128) & 0xFFFFFFu,
              BlitPixel("BlitMultiplyHalf", kPlain, d, s) & 0xFFFFFFu);
  }
}

TEST_P(MultiplyKernelsTest, TransparentSourceStillLowersByOne) {
  const std::uint32_t d = Argb(255, 0, 1, 200);
  for (const KernelPath path : {kPlain, kMmx}) {
    // 200 falls to 199 and 1 to 0, while 0 stays at 0 and does not wrap to 255.
    EXPECT_EQ(BlitPixel("BlitMultiplyAlpha", path, d, Argb(0, 9, 9, 9)) & 0xFFFFFFu, Argb(0, 0, 0, 199));
  }
  // An opaque destination drawn with the MMX Opacity member gets alpha (255 × 255) >> 8 = 254.
  EXPECT_EQ(BlitPixel("BlitMultiplyOpacity", kMmx, Argb(255, 9, 9, 9), 0, 100) >> 24, 254u);
  EXPECT_EQ(BlitPixel("BlitMultiplyOpacity", kPlain, Argb(255, 9, 9, 9), 0, 100) >> 24, 255u);
}

INSTANTIATE_TEST_SUITE_P(Implementations, MultiplyKernelsTest, kernel_test::Implementations(),
                         kernel_test::ImplementationName);

}  // namespace
