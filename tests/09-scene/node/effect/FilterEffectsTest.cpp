// The still filters, the colour map, the film grain and the texture warps: the pixels they leave and where.
#include <gtest/gtest.h>

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/effect/CColorMapEffect.h"
#include "09-scene/node/effect/CNoiseEffect.h"
#include "09-scene/node/effect/CPixelFilterEffect.h"
#include "09-scene/node/effect/CWarpEffect.h"
#include "09-scene/node/effect/EffectTestSupport.h"

using effecttest::DrawModule;
using effecttest::EffectTest;

namespace {

// Checks pixel results of the filters, colour map, noise and warps against hand-worked numbers. A
// typical test fills a buffer with one colour, lets a module or the bare filter function draw over
// it, and compares chosen pixels inside and just outside the area. Modules that use a picture are
// started first, and for the animated ones Update moves the time on before the next draw. The
// pictures come from the fixture's pack, whose formulas give the expected values.
CPixelBuffer Filled(int w, int h, std::uint32_t colour) {
  CPixelBuffer buffer;
  buffer.CreateFilled(w, h, colour);
  return buffer;
}

class FilterEffectsTest : public EffectTest {};

}  // namespace

TEST_F(FilterEffectsTest, StillFiltersRewriteEachPixel) {
  // Negative flips all 32 bits here, so alpha 0xFF becomes 0. Monochrome gives alpha 0, while
  // posterization keeps alpha and the top three bits of each colour byte: 0x34, 0x56, 0x78 become
  // 0x20, 0x40, 0x60.
  const struct {
    PixelFilter filter;
    std::uint32_t in;
    std::uint32_t out;
  } cases[] = {
      {PixelFilter::kNegative, 0xFF102030u, 0x00EFDFCFu},
      {PixelFilter::kMonochrome, 0xFF0000FFu, 0x00969696u},  // (151 x 255) >> 8 = 150
      {PixelFilter::kMonochrome, 0xFFFFFFFFu, 0x00FFFFFFu},
      {PixelFilter::kMonochrome, 0xFF00FF00u, 0x001B1B1Bu},  // green weighs 28, not 150
      {PixelFilter::kPosterization, 0x80FFFFFFu, 0x80E0E0E0u},
      {PixelFilter::kPosterization, 0x12345678u, 0x12204060u},
  };
  for (const auto& c : cases) {
    CPixelBuffer target = Filled(4, 4, c.in);
    ApplyPixelFilter(c.filter, target, CRect{0, 0, 4, 4});
    EXPECT_EQ(target.Row(2)[1], c.out) << static_cast<int>(c.filter) << " " << std::hex << c.in;
  }
}

TEST_F(FilterEffectsTest, TVRasterFollowsTheTargetRowNotTheAreaRow) {
  CPixelBuffer target = Filled(8, 20, 0xFF112233u);
  // The area is 4 x 6, so with the offset below it covers columns 2..5 and rows 10..15. The checks
  // sit on both sides of each edge.
  CPixelFilterEffect raster(4, 6, PixelFilter::kTVRaster);
  CTransform2D at;
  at.m20 = 2;
  at.m21 = 10;  // rows 10..15: 10 mod 3 = 1 keeps green first
  const CRect clip = target.GetBounds();
  raster.Draw(at, target, &clip, 1);
  // Row 10 is area row 0. Counting from the area would keep red and give 0x00110000 here; counting
  // from the target keeps green, then blue on row 11 and red on row 12.
  EXPECT_EQ(target.Row(10)[2], 0x00002200u);
  EXPECT_EQ(target.Row(11)[5], 0x00000033u);
  EXPECT_EQ(target.Row(12)[3], 0x00110000u);
  // Outside the area nothing changes.
  EXPECT_EQ(target.Row(9)[2], 0xFF112233u);
  EXPECT_EQ(target.Row(16)[2], 0xFF112233u);
  EXPECT_EQ(target.Row(10)[1], 0xFF112233u);
  EXPECT_EQ(target.Row(10)[6], 0xFF112233u);
}

TEST_F(FilterEffectsTest, FiltersStayInsideTheClipAndTheTarget) {
  CPixelBuffer target = Filled(10, 10, 0xFF000000u);
  CNegativeEffect negative(1000, 1000);  // far larger than the target
  CTransform2D at;
  at.m20 = -500;
  at.m21 = -500;
  // Right and bottom are exclusive: columns 2..4 of row 3 remain, which makes the three changed
  // pixels counted below.
  const CRect clip{2, 3, 5, 4};
  negative.Draw(at, target, &clip, 1);
  int changed = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      changed += target.Row(y)[x] != 0xFF000000u ? 1 : 0;
    }
  }
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(target.Row(3)[4], 0x00FFFFFFu);
  // A zero area draws nothing.
  CMonochromeEffect empty(0, 0);
  // A null clip is passed, so the zero size alone has to stop the drawing.
  empty.Draw(CTransform2D(), target, nullptr, 1);
  EXPECT_EQ(target.Row(0)[0], 0xFF000000u);
}

TEST_F(FilterEffectsTest, ColorMapReplacesOrMixesByTheWeightedBrightness) {
  CColorMapEffect map(4, 4, Picture("map.bmp"), 77, 28, 151, 1.0);
  map.Start();
  // The test loads the same map itself to read the expected entry, and gives it back with Release
  // before the module stops.
  const CPixelBuffer* entries = GetImageCache().Load(Picture("map.bmp"), nullptr, true, 1000);
  ASSERT_NE(entries, nullptr);
  const std::uint32_t pixel = 0x40C08020u;  // index (28 x 128 + 77 x 192 + 151 x 32) >> 8 = 90
  // Entry 90 holds red 90, green 90 / 2 = 45 and blue 255 - 90 = 165. At full opacity the whole
  // 32-bit entry is expected, alpha byte included.
  const std::uint32_t entry = entries->Row(0)[90];

  CPixelBuffer full = Filled(4, 4, pixel);
  DrawModule(map, full);
  EXPECT_EQ(full.Row(1)[1], entry);

  // Half opacity: A = 128 mixes each colour byte and keeps the alpha byte.
  CPixelBuffer half = Filled(4, 4, pixel);
  CTransform2D faded;
  faded.opacity = 0.5;
  map.Draw(faded, half, nullptr, 1);
  // With red 90 over 192, green 45 over 128 and blue 165 over 32, the shift by 8 rounds down to
  // 141, 86 and 98. The result is 0x408D5662.
  std::uint32_t expected = pixel & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    expected |= ((128u * ((entry >> shift) & 0xFFu) + 128u * ((pixel >> shift) & 0xFFu)) >> 8) << shift;
  }
  EXPECT_EQ(half.Row(3)[3], expected);

  // Opacity 0 leaves the pixel.
  CPixelBuffer none = Filled(4, 4, pixel);
  faded.opacity = 0.0;
  map.Draw(faded, none, nullptr, 1);
  EXPECT_EQ(none.Row(0)[0], pixel);
  GetImageCache().Release(entries);
  map.Stop();
  EXPECT_FALSE(map.IsAnimated());
}

TEST_F(FilterEffectsTest, ColorMapChecksItsMapAndWeights) {
  // Each case breaks one rule only, so that the intended check is the one that reports. This map
  // has the right width but two rows.
  ExpectInternalError([&] { CColorMapEffect(4, 4, Picture("map2.bmp"), 77, 28, 151, 1.0).Start(); },
                      CColorMapEffect::kFileId, CColorMapEffect::kMapSizeLine);
  ExpectInternalError([&] { CColorMapEffect(4, 4, Picture("mapalpha.tga"), 77, 28, 151, 1.0).Start(); },
                      CColorMapEffect::kFileId, CColorMapEffect::kMapAlphaLine);
  // The valid weights 77 + 28 + 151 add up to 256, which keeps white at index 255. With 300 in
  // all, white would give (300 x 255) >> 8 = 298, past the 256 entries.
  ExpectInternalError([&] { CColorMapEffect(4, 4, Picture("map.bmp"), 100, 100, 100, 1.0).Start(); },
                      CColorMapEffect::kFileId, CColorMapEffect::kWeightsLine);
}

TEST_F(FilterEffectsTest, MissingPicturesAreReportedOnceAndDrawNothing) {
  CColorMapEffect map(4, 4, Picture("none.bmp"), 77, 28, 151, 1.0);
  CNoiseEffect noise(64, 64, Picture("none.bmp"), true);
  CLandscapeEffect landscape(64, 64, Picture("none.bmp"));
  for (CEffectModule* module : std::initializer_list<CEffectModule*>{&map, &noise, &landscape}) {
    // All three modules ask for the same missing file, so the reports and boxes are cleared to let
    // each round count its own single box.
    ResetErrorReportsForTest();
    boxes_.Clear();
    boxes_.QueueAnswer(platform::IDYES);  // continue
    module->Start();
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    CPixelBuffer target = Filled(64, 64, 0xFF445566u);
    module->Update(100);
    DrawModule(*module, target);
    EXPECT_EQ(target.Row(5)[5], 0xFF445566u);
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    module->Stop();
  }
}

TEST_F(FilterEffectsTest, NoiseShowsOneStripFramePer100MsAddedOrSubtracted) {
  CNoiseEffect light(100, 70, Picture("noise.bmp"), true);
  light.Start();
  light.Update(1650);
  EXPECT_EQ(light.GetFrame(), 0);  // 1650 / 100 = 16, mod 16 = 0
  // Time adds up over the calls: 1650 + 350 = 2000 ms is frame count 20, and 20 mod 16 = 4.
  light.Update(350);
  EXPECT_EQ(light.GetFrame(), 4);
  // Frame 4 has colour 0x28 (plus the row's low bits); tiles cover the whole area, the last one cut.
  CPixelBuffer target = Filled(120, 90, 0xFF101010u);
  DrawModule(light, target);
  // Strip column 4 has colour 0x08 x 5 = 0x28, and 0x10 + 0x28 = 0x38 in each channel.
  EXPECT_EQ(target.Row(0)[0] & 0xFFFFFFu, 0x383838u);
  EXPECT_EQ(target.Row(69)[99] & 0xFFFFFFu, 0x38383Du);  // row 69 = tile row 5: blue + 5
  EXPECT_EQ(target.Row(70)[99], 0xFF101010u);
  EXPECT_EQ(target.Row(10)[100], 0xFF101010u);

  CNoiseEffect dark(64, 64, Picture("noise.bmp"), false);
  dark.Start();
  CPixelBuffer under = Filled(64, 64, 0xFF303030u);
  DrawModule(dark, under);
  EXPECT_EQ(under.Row(0)[0] & 0xFFFFFFu, 0x282828u);  // frame 0: 0x08 subtracted
}

TEST_F(FilterEffectsTest, WarpsFillTheAreaAndMoveWithTime) {
  for (int kind = 0; kind < 3; ++kind) {
    // The loop index is cast straight to the enum, so the kinds must keep the values 0 to 2.
    CWarpEffect warp(96, 64, Picture("tex.bmp"), static_cast<WarpKind>(kind));
    warp.Start();
    CPixelBuffer first = Filled(128, 80, 0xFF000000u);
    // Drawn before any Update, this is the picture at time 0, the one the later draw must differ
    // from.
    DrawModule(warp, first);
    warp.Update(500);
    CPixelBuffer later = Filled(128, 80, 0xFF000000u);
    DrawModule(warp, later);
    EXPECT_NE(effecttest::Crc(first), effecttest::Crc(later)) << kind;
    // Nothing beyond the area.
    EXPECT_EQ(first.Row(70)[100], 0xFF000000u) << kind;
    warp.Stop();
  }
}
