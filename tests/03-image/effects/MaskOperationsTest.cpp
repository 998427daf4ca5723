/*
 * Checks pixel arithmetic on masks: composing a colour over or under a layer, tinting through a
 * mask, averaging neighbours and shrinking masks by 2 or 4. Inputs are tiny buffers written out as
 * literals, and the results are mostly compared whole, so pixels that must stay untouched are
 * checked along with the changed ones. Masks appear in two forms: DrawMaskColored reads the top
 * byte, while the shrinking and tinting functions read a plain value from 0 to 255 in the low
 * byte. The size rules differ by function: some ignore mismatched buffers, others clip to what
 * both can supply.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "03-image/effects/MaskOperations.h"
#include "tests/03-image/kernels/KernelTestSupport.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// Fills the buffer in one run from the first pixel, row after row, which needs rows stored without
// gaps. The list must not be longer than width x height.
CPixelBuffer Make(int width, int height, const Pixels& pixels) {
  CPixelBuffer buffer;
  buffer.Create(width, height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    buffer.GetPixels()[i] = pixels[i];
  }
  return buffer;
}

using kernel_test::Filled;

// Copies the pixels into a vector so that one comparison covers the size and every pixel.
Pixels All(const CPixelBuffer& buffer) {
  return Pixels(buffer.GetPixels(), buffer.GetPixels() + buffer.GetPixelCount());
}

TEST(MaskOperationsTest, LayerComposition) {
  const std::uint32_t pixel = 0x64C86432;  // alpha 100, R 200, G 100, B 50
  struct Case {
    const char* what;
    std::uint32_t (*compose)(std::uint32_t, int, std::uint32_t);
    std::uint32_t pixel;
    int a;
    // The opacity comes from a alone and the top byte here has no effect: 0xFF102030 at a = 128
    // onto a transparent pixel gives alpha 0x80.
    std::uint32_t colour;
    std::uint32_t expected;
  } cases[] = {
      {"under onto transparent is the colour", ComposeUnder, 0x00123456, 128, 0xFF102030, 0x80102030},
      {"under onto opaque changes nothing", ComposeUnder, 0xFF123456, 200, 0xFF102030, 0xFF123456},
      {"under onto nothing with nothing stays", ComposeUnder, 0x00123456, 0, 0xFF102030, 0x00123456},
      {"under", ComposeUnder, pixel, 200, 0x00FF0000, 0xDDE62D16},
      {"over opaque at full is the colour", ComposeOver, 0xFF123456, 255, 0x00102030, 0xFF102030},
      {"over", ComposeOver, pixel, 200, 0x00FF0000, 0xDDF90904},
      {"over with nothing keeps the pixel", ComposeOver, pixel, 0, 0x00FF0000, pixel},
  };
  // Both orders give the same alpha: 100 + 200 x 155 / 255 = 221 (0xDD). The colours are weighted
  // by their share of it, so red under is (200 x 100 + 255 x 121.6) / 221.6 = 230 (0xE6), and over
  // it is 249. With both alphas 0 there is no share to divide by, so the pixel comes back as it
  // was.
  for (const Case& c : cases) {
    EXPECT_EQ(c.compose(c.pixel, c.a, c.colour), c.expected) << c.what;
  }
}

TEST(MaskOperationsTest, TwiceSizeConversions) {
  const CPixelBuffer mask = Make(4, 2, {255, 255, 255, 0, 255, 255, 255, 0});
  CPixelBuffer dst = Make(2, 1, {0x10203040, 0x10203040});
  // The left 2 x 2 block averages 255, the right one (255 + 0 + 255 + 0) / 4 = 127 after
  // truncation.
  DownsampleAlpha2x(dst, mask);
  EXPECT_EQ(All(dst), (Pixels{0xFF203040, 0x7F203040})) << "the block average ORed into the alpha";

  DownsampleMask2x(dst, mask, 0x00ABCDEF);
  EXPECT_EQ(All(dst), (Pixels{0xFFABCDEF, 0x7FABCDEF}));

  CPixelBuffer layer = Make(2, 1, {0x00000000, 0xFF000000});
  // Here the block average is an opacity for the colour laid over the layer: 127 of white on
  // opaque black gives grey 0x7F and keeps the alpha at 0xFF.
  ColorizeMask2x(layer, mask, 0x00FFFFFF);
  EXPECT_EQ(All(layer), (Pixels{0xFFFFFFFF, 0xFF7F7F7F}));

  // Anything but exactly twice the size is left alone.
  CPixelBuffer ten = Filled(10, 10, 0x01020304);
  const CPixelBuffer tall = Filled(20, 21, 255);
  DownsampleAlpha2x(ten, tall);
  DownsampleMask2x(ten, tall, 0);
  ColorizeMask2x(ten, tall, 0xFFFFFFFF);
  EXPECT_EQ(All(ten), Pixels(100, 0x01020304));
  CPixelBuffer empty;
  // An empty pair meets the twice-the-size rule, as 0 is twice 0, so the call has to cope with
  // having no pixels.
  DownsampleMask2x(empty, empty, 0);
}

TEST(MaskOperationsTest, SameSizeColorize) {
  const CPixelBuffer mask = Make(3, 1, {0, 128, 255});
  // The opaque blue pixel tells the two variants apart: at mask 255 it stays blue when the colour
  // goes under and turns red when it goes over.
  CPixelBuffer under = Make(3, 1, {0x00000000, 0x00000000, 0xFF0000FF});
  ColorizeMask(under, mask, 0x00FF0000);
  EXPECT_EQ(All(under), (Pixels{0x00000000, 0x80FF0000, 0xFF0000FF}));

  CPixelBuffer over = Make(3, 1, {0x11223344, 0x00000000, 0xFF0000FF});
  ColorizeMaskOver(over, mask, 0x00FF0000);
  EXPECT_EQ(All(over), (Pixels{0x11223344, 0x80FF0000, 0xFFFF0000}));

  // Twice the mask's height, so both calls must leave it alone.
  CPixelBuffer other = Filled(3, 2, 0);
  ColorizeMask(other, mask, 0xFFFFFFFF);
  ColorizeMaskOver(other, mask, 0xFFFFFFFF);
  EXPECT_EQ(All(other), Pixels(6, 0));
}

TEST(MaskOperationsTest, DrawMaskColoredScalesByTheColourAlphaAndClips) {
  const CPixelBuffer mask = Make(3, 1, {0x01000000, 0x80000000, 0xFF000000});
  CPixelBuffer dst = Filled(4, 2, 0);
  const CRect clip{0, 0, 4, 2};
  DrawMaskColored(dst, 1, 1, mask, 0x7F00FF00, &clip);
  // a = (m (127 + 1)) >> 8: 0 (nothing), 64, 127.
  EXPECT_EQ(All(dst), (Pixels{0, 0, 0, 0, 0, 0, 0x4000FF00, 0x7F00FF00}));

  dst = Filled(4, 2, 0);
  DrawMaskColored(dst, 1, 1, mask, 0xFF00FF00, nullptr);
  EXPECT_EQ(All(dst), Pixels(8, 0)) << "no clip, nothing drawn";

  // A clip reaching past the destination still stays inside it.
  const CRect wide{-100, -100, 100, 100};
  // The 5 x 5 mask starts at (2, -1), so only columns 2 and 3 of both rows fall inside the 4 x 2
  // destination.
  DrawMaskColored(dst, 2, -1, Filled(5, 5, 0xFF000000), 0xFF0000FF, &wide);
  EXPECT_EQ(All(dst), (Pixels{0, 0, 0xFF0000FF, 0xFF0000FF, 0, 0, 0xFF0000FF, 0xFF0000FF}));
  // No expectation follows: the call only has to return with a position near the top of the int
  // range.
  DrawMaskColored(dst, 2147483600, 0, mask, 0xFF0000FF, &wide);
}

TEST(MaskOperationsTest, BlendMask2xUnderReadsFromTheRectsTopLeft) {
  CPixelBuffer dst = Make(4, 2, {0, 0, 0, 0, 0, 0, 0xFF0000FF, 0});
  const CPixelBuffer mask = Make(4, 2, {255, 255, 128, 128, 255, 255, 128, 128});
  const CRect rect{1, 1, 4, 2};  // the third pixel has no mask block: it stays
  // Pixel (1, 1) takes the first mask block (255), and (2, 1) takes the second (128) but is
  // already opaque, so nothing shows under it. Counting blocks from the image origin would send
  // (1, 1) to mask rows 2 and 3, which do not exist.
  BlendMask2xUnder(dst, mask, 0x00FF0000, &rect);
  EXPECT_EQ(All(dst), (Pixels{0, 0, 0, 0, 0, 0xFFFF0000, 0xFF0000FF, 0}));
}

TEST(MaskOperationsTest, FillRectKeepAlpha) {
  CPixelBuffer image = Make(2, 1, {0xC8123456, 0x00123456});
  // A null rectangle means the whole image. The colour's alpha scales the pixel's own alpha, so
  // 0xFF keeps 0xC8, and a pixel with alpha 0 still takes the new colour.
  FillRectKeepAlpha(nullptr, 0xFFABCDEF, image);
  EXPECT_EQ(All(image), (Pixels{0xC8ABCDEF, 0x00ABCDEF}));
  FillRectKeepAlpha(nullptr, 0x80010203, image);
  EXPECT_EQ(All(image), (Pixels{0x64010203, 0x00010203})) << "200 x 128 / 255 = 100";
  const CRect second{1, 0, 5, 5};  // clipped to the image
  FillRectKeepAlpha(&second, 0x00777777, image);
  EXPECT_EQ(All(image), (Pixels{0x64010203, 0x00777777}));
}

TEST(MaskOperationsTest, MaskToShadow) {
  CPixelBuffer image = Make(4, 1, {255, 100, 0, 192});
  // The strength becomes the alpha and is capped at 0xC0 (192): 255 is cut to 192, while 100
  // passes as 0x64.
  MaskToShadow(1, 0xFF102030, image);
  EXPECT_EQ(All(image), (Pixels{0xC0102030, 0x64102030, 0x00102030, 0xC0102030}));

  image = Make(4, 1, {100, 200, 192, 193});
  MaskToShadow(2, 0x80102030, image);
  // k c v = 25600, 51200 (over the limit), 49152 and 49408 (the limit itself).
  EXPECT_EQ(All(image), (Pixels{0x64102030, 0xC0102030, 0xC0102030, 0xC0102030}));

  image = Make(1, 1, {100});
  MaskToShadow(-1, 0xFF000000, image);
  // A negative factor must give alpha 0, not wrap round to a large one. The braces make a list of
  // one zero, whereas Pixels(8, 0) elsewhere makes eight.
  EXPECT_EQ(All(image), Pixels{0});
}

TEST(MaskOperationsTest, NeighbourFilters) {
  // 4 x 4 source with 8 everywhere but a 16 at (1, 1).
  CPixelBuffer src = Filled(4, 4, 8);
  src.Row(1)[1] = 16;
  CPixelBuffer dst = Filled(4, 4, 0xDEAD);
  // Each result is the mean of the eight neighbours without the pixel itself: (1, 1) sees only
  // eights and gives 8, while (2, 1) gives (7 x 8 + 16) / 8 = 9.
  ExpandMask(nullptr, dst, src);
  EXPECT_EQ(All(dst), (Pixels{0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD,  //
                              0xDEAD, 8, 9, 0xDEAD,            //
                              0xDEAD, 9, 9, 0xDEAD,            //
                              0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD}))
      << "the outer frame is never written";

  dst = Filled(4, 4, 0xDEAD);
  const CRect oneRow{0, 2, 4, 3};
  ExpandMask(&oneRow, dst, src);
  // Index 9 is column 1 of row 2, the one row in the rectangle; index 5 is the pixel above it.
  EXPECT_EQ(All(dst)[9], 9u);
  EXPECT_EQ(All(dst)[5], 0xDEADu);

  dst = Filled(4, 4, 0xDEAD);
  // Averages each pixel with those to its left, above and diagonally up-left, so only row 0 and
  // column 0 go unwritten: (1, 1) gives (3 x 8 + 16) / 4 = 10.
  SmoothMask2x2(nullptr, dst, src);
  EXPECT_EQ(All(dst), (Pixels{0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD,  //
                              0xDEAD, 10, 10, 8,               //
                              0xDEAD, 10, 10, 8,               //
                              0xDEAD, 8, 8, 8}));

  // Sides of 2 or less, or two sizes: nothing.
  CPixelBuffer narrow = Filled(2, 4, 0xDEAD);
  ExpandMask(nullptr, narrow, Filled(2, 4, 8));
  SmoothMask2x2(nullptr, narrow, Filled(2, 4, 8));
  // Run on these zeros the filter would turn the earlier 10 into 0, so the 10 checked below shows
  // that unequal sizes are refused.
  SmoothMask2x2(nullptr, dst, Filled(4, 5, 0));
  EXPECT_EQ(All(narrow), Pixels(8, 0xDEAD));
  EXPECT_EQ(All(dst)[5], 10u);
}

TEST(MaskOperationsTest, AlphaToValue) {
  CPixelBuffer image = Make(2, 1, {0x80FFFFFF, 0xFF000000});
  AlphaToValue(image);
  EXPECT_EQ(All(image), (Pixels{0x80, 0xFF}));
}

TEST(MaskOperationsTest, Reductions) {
  using Reduce = void (*)(std::uint32_t, const CRect*, CPixelBuffer&, const CPixelBuffer&);
  struct Case {
    const char* what;
    Reduce reduce;
    int k;
    Pixels block;  // one value per row of the block, repeated across it
    // The bright variants give 1.25 times the mean, capped at 255: 510 x 5 / 16 = 159 for the 2x
    // block and 125 for a level 100.
    int expected;
  } cases[] = {
      {"2x average", DownsampleMask2xRect, 2, {255, 0}, 127},
      {"2x bright", DownsampleMask2xBright, 2, {255, 0}, 159},
      {"2x bright saturates", DownsampleMask2xBright, 2, {255, 255}, 255},
      {"4x average", DownsampleMask4x, 4, {100, 100, 100, 100}, 100},
      {"4x bright", DownsampleMask4xBright, 4, {100, 100, 100, 100}, 125},
      {"4x bright saturates", DownsampleMask4xBright, 4, {255, 255, 255, 255}, 255},
      {"4x wide, one pixel wide: its own block / 8", DownsampleMask4xWide, 4, {100, 100, 100, 100}, 200},
      {"4x wide saturates", DownsampleMask4xWide, 4, {255, 255, 255, 0}, 255},
  };
  for (const Case& c : cases) {
    CPixelBuffer src;
    src.Create(c.k, c.k);
    for (int y = 0; y < c.k; ++y) {
      for (int x = 0; x < c.k; ++x) {
        src.Row(y)[x] = c.block[static_cast<std::size_t>(y)];
      }
    }
    CPixelBuffer dst = Filled(3, 3, 0xDEAD);
    // A single pixel at (1, 2), yet it reads the only source block there is, because blocks are
    // counted from the rectangle's corner.
    const CRect rect{1, 2, 2, 3};
    c.reduce(0xAB123456, &rect, dst, src);
    // The mask result replaces the 0xAB of the colour argument; only its lower 24 bits survive.
    EXPECT_EQ(dst.Row(2)[1], static_cast<std::uint32_t>(c.expected) << 24 | 0x123456u) << c.what;
    EXPECT_EQ(dst.Row(0)[0], 0xDEADu) << c.what;
  }
}

TEST(MaskOperationsTest, WideReductionTakesTheNextTwoColumns) {
  CPixelBuffer src = Filled(12, 4, 100);
  for (int y = 0; y < 4; ++y) {
    // Column 2 is also within two columns to the left of the second block (4 to 7), so the second
    // pixel would drop to 125 if the extra columns came from that side.
    src.Row(y)[2] = 0;  // in the first block only
  }
  CPixelBuffer dst = Filled(3, 1, 0);
  DownsampleMask4xWide(0, nullptr, dst, src);
  // 4 rows x 6 columns: 20 x 100 >> 4 and 24 x 100 >> 4; the last pixel its own block: 16 x 100 >> 3.
  EXPECT_EQ(All(dst), (Pixels{125u << 24, 150u << 24, 200u << 24}));
}

TEST(MaskOperationsTest, ReductionsStayInsideBothBuffers) {
  const CPixelBuffer src = Filled(4, 4, 255);  // covers 2 x 2 destination pixels
  CPixelBuffer dst = Filled(3, 3, 0);
  const CRect rect{1, 1, 40, 40};
  DownsampleMask2xRect(0x00FFFFFF, &rect, dst, src);
  EXPECT_EQ(All(dst), (Pixels{0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF}));

  dst = Filled(3, 3, 0);
  const CRect outside{-1, -1, 1, 1};
  DownsampleMask4x(0x00FFFFFF, &outside, dst, src);
  EXPECT_EQ(All(dst), Pixels(9, 0)) << "the only block belongs to a pixel outside";
  // The same rectangle does draw here: at 2 x 2 the source holds four blocks, and the last of them
  // falls on pixel (0, 0).
  BlendMask2xUnder(dst, src, 0xFFFFFFFF, &outside);
  EXPECT_EQ(All(dst), (Pixels{0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0})) << "blocks counted from the rect, not the image";
}

}  // namespace
