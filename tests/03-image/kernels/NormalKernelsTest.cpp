/*
 * Pins the pixels of the copy, opacity, half and alpha members, once per available implementation.
 * Most tests draw one pixel on a forced path, because the paths round and treat alpha differently.
 * The last two call the public functions instead, to check clipping, whole-image copies and
 * nearest sampling.
 */
#include <gtest/gtest.h>

#include <vector>

#include "03-image/kernels/NormalKernels.h"
#include "KernelTestSupport.h"

namespace {

using kernel_test::Argb;
using kernel_test::BlitPixel;
using kernel_test::Filled;
using enum KernelPath;

// The inherited scope_ sets the implementation before each test body and restores it afterwards,
// so the public calls below run under it as well.
class NormalKernelsTest : public kernel_test::PerImplementation {};

TEST_P(NormalKernelsTest, OpacityKeepsOrClearsTheAlphaByPath) {
  const std::uint32_t d = Argb(128, 16, 32, 48);
  const std::uint32_t white = Argb(255, 255, 255, 255);
  // Red is (255 × 64 + 16 × 192) >> 8 = 75; green and blue follow in the same way from 32 and 48.
  EXPECT_EQ(BlitPixel("BlitOpacity", kPlain, d, white, 64), Argb(0, 75, 87, 99));
  EXPECT_EQ(BlitPixel("BlitOpacity", kMmx, d, white, 64), Argb(128, 75, 87, 99));
  EXPECT_EQ(BlitPixel("StretchBlitNearestOpacity", kPlain, d, white, 64), Argb(0, 75, 87, 99));
}

TEST_P(NormalKernelsTest, HalfRoundsDifferentlyOnEachPath) {
  EXPECT_EQ(BlitPixel("BlitHalf", kPlain, 0x03030303u, 0x01010101u), 0x00020202u);
  // 1 is what halving each side before adding gives, (3 >> 1) + (1 >> 1), where the other paths
  // reach (3 + 1) / 2 = 2.
  EXPECT_EQ(BlitPixel("BlitHalf", kMmx, 0x03030303u, 0x01010101u), 0x00010101u);
  EXPECT_EQ(BlitPixel("BlitHalf", kSse, 0x03030303u, 0x01010101u), 0x02020202u);
}

TEST_P(NormalKernelsTest, AlphaShortcutsAndWeights) {
  const std::uint32_t d = Argb(77, 10, 20, 30);
  for (const KernelPath path : {kPlain, kMmx}) {
    // Source alpha 0 must leave the whole pixel alone, its alpha of 77 included.
    EXPECT_EQ(BlitPixel("BlitAlpha", path, d, Argb(0, 200, 200, 200)), d);
    EXPECT_EQ(BlitPixel("BlitAlpha", path, d, Argb(255, 1, 2, 3)), Argb(255, 1, 2, 3));
    EXPECT_EQ(BlitPixel("BlitAlphaOpacity", path, d, Argb(0, 200, 200, 200), 200), d);
  }
  // sa 128: colour (s × 128 + d × 128) >> 8; the MMX path blends the alpha too: (128 × 128 + 77 × 128) >> 8.
  EXPECT_EQ(BlitPixel("BlitAlpha", kPlain, d, Argb(128, 110, 120, 130)), Argb(0, 60, 70, 80));
  EXPECT_EQ(BlitPixel("BlitAlpha", kMmx, d, Argb(128, 110, 120, 130)), Argb(102, 60, 70, 80));
  // sa 255, o 254: plain e = 254, MMX e = 253; the plain path never copies.
  const std::uint32_t s = Argb(255, 255, 255, 255);
  // A black destination adds nothing to the colour, so the result shows the weight alone: (255 ×
  // 254) >> 8 = 253 and (255 × 253) >> 8 = 252.
  const std::uint32_t black = Argb(9, 0, 0, 0);
  EXPECT_EQ(BlitPixel("BlitAlphaOpacity", kPlain, black, s, 254), Argb(0, 253, 253, 253));
  EXPECT_EQ(BlitPixel("BlitAlphaOpacity", kMmx, black, s, 254), Argb(9, 252, 252, 252));
}

TEST_P(NormalKernelsTest, CopyWritesEachPixelOnceWhateverTheWidth) {
  // None of these widths is a multiple of four, so a copy in four-pixel steps always has a
  // remainder to finish.
  for (const int w : {1, 3, 5, 6, 7}) {
    for (const KernelPath path : {kPlain, kMmx, kSse}) {
      // Reseeding by width gives every path the same source image.
      std::mt19937 random(static_cast<unsigned>(w));
      const CPixelBuffer src = kernel_test::RandomBuffer(w, 2, random);
      // The destination has a spare column on each side and a spare row on top, whose fill value
      // shows any write outside the copied area.
      CPixelBuffer dst = Filled(w + 2, 3, 0x12345678u);
      kernels::SpanKernelArgs args;
      args.dst = &dst;
      args.src = &src;
      args.x = 1;
      args.y = 1;
      kernel_test::RunSpan("BlitCopy", path, args);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < w + 2; ++x) {
          const bool inside = x >= 1 && x <= w && y >= 1;
          EXPECT_EQ(dst.Row(y)[x], inside ? src.Row(y - 1)[x - 1] : 0x12345678u) << w << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_P(NormalKernelsTest, MissingClipOrSourceRectangleWritesNothing) {
  const CPixelBuffer src = Filled(4, 4, 0xFFFFFFFFu);
  CPixelBuffer dst = Filled(8, 8, 0x11111111u);
  // Lies outside both images, so it serves as a clip that misses the destination and as a source
  // rectangle that misses the source. The four draws share dst, and a stray write by any of them
  // shows in the one comparison at the end.
  const CRect away{20, 20, 30, 30};
  BlitCopy(src, nullptr, dst, 0, 0, &away);
  BlitAlpha(src, &away, dst, 0, 0, nullptr);
  StretchBlitNearest(dst, nullptr, src, &away, nullptr);
  StretchBlitNearestOpacity(dst, nullptr, src, nullptr, 100, &away);
  EXPECT_EQ(kernel_test::FirstDifference(dst, Filled(8, 8, 0x11111111u)), -1);
}

TEST_P(NormalKernelsTest, WholeImageCopyAndNearestSampling) {
  std::mt19937 random(3);
  const CPixelBuffer src = kernel_test::RandomBuffer(9, 5, random);
  CPixelBuffer copy = Filled(9, 5, 0);
  BlitCopy(src, nullptr, copy, 0, 0, nullptr);
  EXPECT_EQ(kernel_test::FirstDifference(copy, src), -1);

  // Two source pixels onto four: columns 0, 0, 1, 1.
  CPixelBuffer two = Filled(2, 1, 0);
  two.GetPixels()[0] = 0xAAAAAAAAu;
  two.GetPixels()[1] = 0xBBBBBBBBu;
  CPixelBuffer four = Filled(4, 1, 0);
  StretchBlitNearest(four, nullptr, two, nullptr, nullptr);
  EXPECT_EQ(std::vector<std::uint32_t>(four.GetPixels(), four.GetPixels() + 4),
            (std::vector<std::uint32_t>{0xAAAAAAAAu, 0xAAAAAAAAu, 0xBBBBBBBBu, 0xBBBBBBBBu}));
}

// Parameterised tests run only once instantiated; this makes one copy per implementation and puts
// its name in the test's name.
INSTANTIATE_TEST_SUITE_P(Implementations, NormalKernelsTest, kernel_test::Implementations(),
                         kernel_test::ImplementationName);

}  // namespace
