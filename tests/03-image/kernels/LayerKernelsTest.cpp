#include <gtest/gtest.h>

#include "03-image/kernels/LayerKernels.h"
#include "KernelTestSupport.h"

namespace {

using kernel_test::Argb;
using kernel_test::BlitPixel;
using enum KernelPath;

class LayerKernelsTest : public kernel_test::PerImplementation {};

TEST_P(LayerKernelsTest, TransparentAndOpaqueDestinations) {
  const std::uint32_t s = Argb(255, 200, 150, 100);
  for (const KernelPath path : {kPlain, kMmx}) {
    EXPECT_EQ(BlitPixel("BlitLayerOpacity", path, Argb(0, 1, 2, 3), s, 100), Argb(100, 200, 150, 100));
    // Onto an opaque layer: the ordinary blend, alpha 255.
    EXPECT_EQ(BlitPixel("BlitLayerOpacity", path, Argb(255, 0, 0, 0), s, 128), Argb(255, 100, 75, 50));
  }
  EXPECT_EQ(BlitPixel("BlitLayerAlphaOpacity", kPlain, Argb(0, 1, 2, 3), s, 100), Argb(100, 200, 150, 100));
}

TEST_P(LayerKernelsTest, GeneralCaseRenormalisesByTheReciprocal) {
  // da 128, a 128: t = 64, na = 192, R[192] = 341; s 255 over d 0 gives ((255 × 128) × 341) >> 16 = 169.
  EXPECT_EQ(BlitPixel("BlitLayerOpacity", kPlain, Argb(128, 0, 0, 0), Argb(0, 255, 255, 255), 128),
            Argb(192, 169, 169, 169));
  // The MMX path truncates before the reciprocal: (127 × 341) >> 8 = 169 here; below, t = 103, na = 153,
  // s × a + d × t = 4777: plain (4777 × 428) >> 16 = 31, MMX ((4777 >> 8) × 428) >> 8 = 30.
  EXPECT_EQ(BlitPixel("BlitLayerOpacity", kMmx, Argb(128, 0, 0, 0), Argb(0, 255, 255, 255), 128),
            Argb(192, 169, 169, 169));
  EXPECT_EQ(BlitPixel("BlitLayerOpacity", kPlain, Argb(128, 9, 9, 9), Argb(0, 77, 77, 77), 50), Argb(153, 31, 31, 31));
  EXPECT_EQ(BlitPixel("BlitLayerOpacity", kMmx, Argb(128, 9, 9, 9), Argb(0, 77, 77, 77), 50), Argb(153, 30, 30, 30));
  // na = 1: R[1] = 65536 does not fit the MMX lane and the colour becomes 0.
  EXPECT_EQ(BlitPixel("BlitLayerOpacity", kPlain, Argb(1, 200, 200, 200), 0, 0), Argb(1, 200, 200, 200));
  EXPECT_EQ(BlitPixel("BlitLayerOpacity", kMmx, Argb(1, 200, 200, 200), 0, 0), Argb(1, 0, 0, 0));
}

TEST_P(LayerKernelsTest, AlphaShortcutsAndForcedOpacity) {
  const std::uint32_t d = Argb(128, 10, 20, 30);
  EXPECT_EQ(BlitPixel("BlitLayerAlpha", kPlain, d, Argb(0, 255, 255, 255)), d);
  EXPECT_EQ(BlitPixel("BlitLayerAlpha", kPlain, d, Argb(255, 1, 2, 3)), Argb(255, 1, 2, 3));
  EXPECT_EQ(BlitPixel("StretchBlitNearestLayerAlphaOpacity", kPlain, d, Argb(0, 255, 255, 255), 255), d);
  // The source's alpha does not matter to BlitLayer: the pixel becomes opaque.
  for (const KernelPath path : {kPlain, kMmx, KernelPath::kSse}) {
    EXPECT_EQ(BlitPixel("BlitLayer", path, d, Argb(0, 1, 2, 3)), Argb(255, 1, 2, 3));
  }
}

INSTANTIATE_TEST_SUITE_P(Implementations, LayerKernelsTest, kernel_test::Implementations(),
                         kernel_test::ImplementationName);

}  // namespace
