#include <gtest/gtest.h>

#include "03-image/core/QuadScan.h"
#include "03-image/kernels/ColourFillKernels.h"
#include "KernelTestSupport.h"

namespace {

using kernel_test::Argb;
using kernel_test::Filled;
using kernel_test::FillPixel;
using enum KernelPath;

// The parameters of a quad over dst with the four corners.
QuadDrawParams QuadOver(CPixelBuffer& dst, const QuadPoint (&p)[4]) {
  QuadDrawParams quad;
  quad.destination = &dst;
  quad.p0 = &p[0];
  quad.p1 = &p[1];
  quad.p2 = &p[2];
  quad.p3 = &p[3];
  return quad;
}

class ColourFillKernelsTest : public kernel_test::PerImplementation {};

TEST_P(ColourFillKernelsTest, BlendFillAtTheAlphaEnds) {
  const std::uint32_t d = Argb(77, 50, 60, 70);
  EXPECT_EQ(FillPixel("BlendFillRect", kPlain, d, Argb(0, 255, 255, 255)), d);
  // Alpha 255: (c × 255 + d) >> 8, one below c where d < c; the destination alpha stays.
  EXPECT_EQ(FillPixel("BlendFillRect", kPlain, d, Argb(255, 200, 200, 200)), Argb(77, 199, 199, 199));
}

TEST_P(ColourFillKernelsTest, HalvingAndShiftingByPath) {
  const std::uint32_t d = Argb(201, 101, 51, 3);
  EXPECT_EQ(FillPixel("HalfBlendFillRect", kPlain, d, Argb(9, 1, 1, 1)), Argb(201, 51, 26, 2));
  EXPECT_EQ(FillPixel("HalfBlendFillRect", kMmx, d, Argb(9, 1, 1, 1)), Argb(0, 50, 25, 1));
  EXPECT_EQ(FillPixel("HalfBlendFillRect", kSse, d, Argb(9, 1, 1, 1)), Argb(105, 51, 26, 2));
  EXPECT_EQ(FillPixel("HalveRect", kPlain, d, 0), Argb(201, 50, 25, 1));
  EXPECT_EQ(FillPixel("HalveRect", kMmx, d, 0), Argb(0, 50, 25, 1));
  EXPECT_EQ(FillPixel("HalveRect", kSse, d, 0), Argb(101, 51, 26, 2));
  EXPECT_EQ(FillPixel("ShiftRect", kPlain, d, 3), Argb(201, 12, 6, 0));
  EXPECT_EQ(FillPixel("ShiftRect", kSse, d, 3), Argb(0, 12, 6, 0));
  EXPECT_EQ(FillPixel("ScaleRect", kPlain, d, 128), Argb(201, 50, 25, 1));
  EXPECT_EQ(FillPixel("ScaleRect", kMmx, d, 128), Argb(200, 50, 25, 1));
}

TEST_P(ColourFillKernelsTest, FoldedAlphaMembers) {
  // Pure red at alpha 128 adds floor(255 × 128 / 255) = 128 to red only.
  EXPECT_EQ(FillPixel("AddFillRectAlpha", kPlain, Argb(9, 10, 10, 10), Argb(128, 255, 0, 0)), Argb(9, 138, 10, 10));
  // Multiply: alpha 0 writes nothing; black at 128 multiplies by 127.
  EXPECT_EQ(FillPixel("MultiplyFillRectAlpha", kPlain, Argb(9, 200, 200, 200), Argb(0, 0, 0, 0)),
            Argb(9, 200, 200, 200));
  EXPECT_EQ(FillPixel("MultiplyFillRectAlpha", kMmx, Argb(9, 200, 100, 2), Argb(128, 0, 0, 0)), Argb(9, 99, 49, 0));
  // Neutral colours write nothing, even where the rule would change a pixel.
  EXPECT_EQ(FillPixel("MultiplyFillRect", kPlain, Argb(9, 200, 200, 200), 0x00FFFFFFu), Argb(9, 200, 200, 200));
  EXPECT_EQ(FillPixel("SubFillRectAlpha", kPlain, Argb(9, 200, 200, 200), Argb(1, 100, 100, 100)),
            Argb(9, 200, 200, 200));
}

TEST_P(ColourFillKernelsTest, OverlayGreyAndWhite) {
  EXPECT_EQ(FillPixel("OverlayFillRect", kPlain, Argb(5, 64, 64, 64), 0xFF808080u), Argb(5, 64, 64, 64));
  // White: L = 254, so a channel of 64 becomes (64 × 254) >> 7 = 127.
  EXPECT_EQ(FillPixel("OverlayFillRect", kPlain, Argb(5, 64, 64, 64), 0xFFFFFFFFu), Argb(5, 127, 127, 127));
  // At 128 the plain path still takes the dark formula, the MMX path the light one (H = 2).
  EXPECT_EQ(FillPixel("OverlayFillRect", kPlain, Argb(5, 128, 128, 128), 0xFFFFFFFFu), Argb(5, 254, 254, 254));
  EXPECT_EQ(FillPixel("OverlayFillRect", kMmx, Argb(5, 128, 128, 128), 0xFFFFFFFFu), Argb(5, 254, 254, 254));
  // Black: L = 1, H = 255.
  EXPECT_EQ(FillPixel("OverlayFillRect", kPlain, Argb(5, 128, 128, 128), 0xFF000000u), Argb(5, 1, 1, 1));
  EXPECT_EQ(FillPixel("OverlayFillRect", kMmx, Argb(5, 128, 128, 128), 0xFF000000u), Argb(5, 2, 2, 2));
}

TEST_P(ColourFillKernelsTest, LayerFillAccumulatesTheAlpha) {
  EXPECT_EQ(FillPixel("LayerFillRectAlpha", kPlain, 0, Argb(128, 10, 20, 30)), Argb(128, 10, 20, 30));
  EXPECT_EQ(FillPixel("LayerFillRectAlpha", kPlain, Argb(128, 0, 0, 0), Argb(128, 255, 255, 255)) >> 24, 192u);
  // The MMX path takes the general formula over an opaque pixel too: a = 1 gives t = 254, na = 255 and
  // ((255 + 255 × 254) × 257) >> 16 = 254 where the plain blend keeps 255.
  EXPECT_EQ(FillPixel("LayerFillRectAlpha", kPlain, 0xFFFFFFFFu, Argb(1, 255, 255, 255)), 0xFFFFFFFFu);
  EXPECT_EQ(FillPixel("LayerFillRectAlpha", kMmx, 0xFFFFFFFFu, Argb(1, 255, 255, 255)), Argb(255, 254, 254, 254));
  EXPECT_EQ(FillPixel("LayerFillRect", kPlain, 0, Argb(0, 1, 2, 3)), Argb(255, 1, 2, 3));
}

TEST_P(ColourFillKernelsTest, RectanglesAndQuadsOutsideOrFlat) {
  CPixelBuffer dst = Filled(10, 10, 0x11111111u);
  const CRect away{20, 20, 30, 30};
  const CRect all{0, 0, 10, 10};
  FillRect(away, nullptr, dst, 0xFFFFFFFFu);
  FillRect(all, &away, dst, 0xFFFFFFFFu);
  EXPECT_EQ(kernel_test::FirstDifference(dst, Filled(10, 10, 0x11111111u)), -1);

  // All four corners on one row: at most that row's span.
  const QuadPoint flat[4] = {
      {2 << 16, 5 << 16}, {8 << 16, 5 << 16}, {8 << 16, (5 << 16) + 1000}, {2 << 16, (5 << 16) + 1000}};
  FillQuad(QuadOver(dst, flat), 0xFFFFFFFFu);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      if (y != 5) {
        EXPECT_EQ(dst.Row(y)[x], 0x11111111u) << x << "," << y;
      }
    }
  }

  // A square quad fills the rows and columns whose centres it covers.
  const QuadPoint corners[4] = {{1 << 16, 1 << 16}, {4 << 16, 1 << 16}, {4 << 16, 4 << 16}, {1 << 16, 4 << 16}};
  CPixelBuffer square = Filled(6, 6, 0);
  AddFillQuad(QuadOver(square, corners), 0x00102030u);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 4;
      EXPECT_EQ(square.Row(y)[x], inside ? 0x00102030u : 0u) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Implementations, ColourFillKernelsTest, kernel_test::Implementations(),
                         kernel_test::ImplementationName);

}  // namespace
