#include <gtest/gtest.h>

#include "03-image/kernels/BilinearKernels.h"
#include "KernelTestSupport.h"

namespace {

using kernel_test::Argb;
using kernel_test::Filled;
using enum KernelPath;

class BilinearKernelsTest : public kernel_test::PerImplementation {};

kernels::SpanKernelArgs Stretch(CPixelBuffer& dst, const CPixelBuffer& src, const CRectF* dstRectF,
                                const CRect* srcRect = nullptr, int opacity = 255) {
  kernels::SpanKernelArgs a;
  a.dst = &dst;
  a.src = &src;
  a.dstRectF = dstRectF;
  a.srcRect = srcRect;
  a.opacity = opacity;
  return a;
}

TEST_P(BilinearKernelsTest, FullBilinearTruncatesOnceOrTwice) {
  // Grey levels 101, 203 / 55, 17 at (0, 0), (1, 0) / (0, 1), (1, 1); a quarter-pixel shift gives wx = wy = 64.
  CPixelBuffer src = Filled(3, 3, 0);
  src.Row(0)[0] = 0x65656565u;
  src.Row(0)[1] = 0xCBCBCBCBu;
  src.Row(1)[0] = 0x37373737u;
  src.Row(1)[1] = 0x11111111u;
  const CRectF shifted{-0.25, -0.25, 2.75, 2.75};
  CPixelBuffer plain = Filled(3, 3, 0);
  kernel_test::RunSpan("StretchBlitBilinear", kPlain, Stretch(plain, src, &shifted));
  EXPECT_EQ(plain.Row(0)[0], 0x6A6A6A6Au);  // 106
  CPixelBuffer mmx = Filled(3, 3, 0);
  kernel_test::RunSpan("StretchBlitBilinear", kMmx, Stretch(mmx, src, &shifted));
  EXPECT_EQ(mmx.Row(0)[0], 0x69696969u);  // 105
}

TEST_P(BilinearKernelsTest, UpscaledCornersClampToTheEdges) {
  CPixelBuffer src = Filled(2, 2, 0);
  src.Row(0)[0] = Argb(255, 0, 0, 0);
  src.Row(0)[1] = Argb(255, 200, 0, 0);
  src.Row(1)[0] = Argb(255, 0, 100, 0);
  src.Row(1)[1] = Argb(255, 0, 0, 40);
  for (const KernelPath path : {kPlain, kMmx}) {
    CPixelBuffer dst = Filled(8, 8, 0);
    kernel_test::RunSpan("StretchBlitBilinear", path, Stretch(dst, src, nullptr));
    // Left of and above the clamp range: pixel (0, 0) unfiltered; the last row and column only along the other axis.
    EXPECT_EQ(dst.Row(0)[0], src.Row(0)[0]);
    EXPECT_EQ(dst.Row(7)[7], src.Row(1)[1]);
    EXPECT_EQ(dst.Row(0)[7], src.Row(0)[1]);
    // Row 7 lies below the last source row: pure horizontal mixing of row 1 (green 100 toward blue 40).
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t p = dst.Row(7)[x];
      EXPECT_EQ(p >> 16 & 0xFF, 0u) << x;
      EXPECT_EQ(p >> 24, 255u);
    }
  }
}

TEST_P(BilinearKernelsTest, SourceRectangleKeepsSamplesInsideOrClampsToTheWholeSource) {
  // A frame of 255 around a 10..19 square of 0: sampling (10, 10, 20, 20) must never see the frame.
  CPixelBuffer src = Filled(30, 30, 0xFFFFFFFFu);
  for (int y = 10; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) {
      src.Row(y)[x] = 0xFF000000u;
    }
  }
  const CRect inner{10, 10, 20, 20};
  for (const KernelPath path : {kPlain, kMmx}) {
    CPixelBuffer dst = Filled(35, 35, 0x12345678u);
    kernel_test::RunSpan("StretchBlitBilinear", path, Stretch(dst, src, nullptr, &inner));
    for (std::size_t i = 0; i < dst.GetPixelCount(); ++i) {
      ASSERT_EQ(dst.GetPixels()[i], 0xFF000000u) << i;
    }
  }
  // Ending on the source's right edge, the clamp range is the whole source: the first rows mix in row 9.
  const CRect toRightEdge{10, 10, 30, 20};
  CPixelBuffer dst = Filled(20, 20, 0);
  StretchBlitBilinear(dst, nullptr, src, &toRightEdge, nullptr);
  EXPECT_NE(dst.Row(0)[5] & 0xFF, 0u);
}

TEST_P(BilinearKernelsTest, TransparentSourceAndAlphaByPath) {
  const CPixelBuffer clear = Filled(4, 4, 0x00FF00FFu);
  const CPixelBuffer half = Filled(4, 4, Argb(128, 100, 100, 100));
  for (const KernelPath path : {kPlain, kMmx}) {
    CPixelBuffer dst = Filled(6, 6, Argb(200, 10, 20, 30));
    kernel_test::RunSpan("StretchBlitBilinearAlpha", path, Stretch(dst, clear, nullptr));
    EXPECT_EQ(kernel_test::FirstDifference(dst, Filled(6, 6, Argb(200, 10, 20, 30))), -1);
  }
  // Add: the plain path leaves the destination alpha; the MMX path adds the sample's alpha, saturating.
  CPixelBuffer plain = Filled(6, 6, Argb(200, 10, 20, 30));
  kernel_test::RunSpan("StretchBlitBilinearAdd", kPlain, Stretch(plain, half, nullptr));
  EXPECT_EQ(plain.Row(2)[2], Argb(200, 110, 120, 130));
  CPixelBuffer mmx = Filled(6, 6, Argb(100, 10, 20, 30));
  kernel_test::RunSpan("StretchBlitBilinearAdd", kMmx, Stretch(mmx, half, nullptr));
  EXPECT_EQ(mmx.Row(2)[2], Argb(228, 110, 120, 130));
  // e = (Pa × o) >> 8, without the +1 of the translation members.
  CPixelBuffer weighted = Filled(6, 6, Argb(100, 0, 0, 0));
  kernel_test::RunSpan("StretchBlitBilinearAddAlphaOpacity", kPlain, Stretch(weighted, half, nullptr, nullptr, 255));
  EXPECT_EQ(weighted.Row(2)[2], Argb(100, 49, 49, 49));  // e = 127, (100 × 127) >> 8
}

INSTANTIATE_TEST_SUITE_P(Implementations, BilinearKernelsTest, kernel_test::Implementations(),
                         kernel_test::ImplementationName);

}  // namespace
