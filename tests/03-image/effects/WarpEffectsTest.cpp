/*
 * Checks image warping through a grid of texture coordinates and depths, where each cell covers 8
 * x 8 destination pixels. SetWarpGridPoint or one of the grid builders fills a WarpGrid, and
 * RenderWarpGrid then draws it from a texture. The test texture stores each texel's own
 * coordinates, so a drawn pixel tells where it was read from. Untouched pixels are recognised by
 * kBlank, and the finished effects are compared by checksum.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <memory>

#include "03-image/core/PixelBuffer.h"
#include "03-image/effects/WarpEffects.h"

namespace {

// Its top byte is 0x12 while every texel has 0xFF there, so a drawn pixel cannot be mistaken for a
// blank one.
constexpr std::uint32_t kBlank = 0x12345678;

// Each texel holds its own coordinates: 0xFF00VVUU.
CPixelBuffer CoordinateTexture() {
  CPixelBuffer texture;
  // With 256 texels a side each coordinate fits one byte, and the texture's size matches the range
  // at which grid coordinates wrap.
  texture.Create(256, 256);
  for (int v = 0; v < 256; ++v) {
    for (int u = 0; u < 256; ++u) {
      texture.Row(v)[u] = 0xFF000000u | static_cast<std::uint32_t>(v) << 8 | static_cast<std::uint32_t>(u);
    }
  }
  return texture;
}

CPixelBuffer BlankPicture(int width, int height) {
  CPixelBuffer buffer;
  buffer.CreateFilled(width, height, kBlank);
  return buffer;
}

// u = texel column i * 8 + uBase, v = row j * 8: one texel per destination pixel, w rising by 1 per column.
std::unique_ptr<WarpGrid> StraightGrid(float uBase = 0.0f) {
  auto grid = std::make_unique<WarpGrid>();
  for (int j = 0; j < kWarpGridRows; ++j) {
    for (int i = 0; i < kWarpGridColumns; ++i) {
      // The grid stores 256 times the depth given here, so column i holds 256 + 8 i and the next
      // one is 8 higher, over 8 pixels.
      SetWarpGridPoint(*grid, j, i, uBase + static_cast<float>(i * 8), static_cast<float>(j * 8),
                       static_cast<float>(i * 8) / 256.0f + 1.0f);
    }
  }
  return grid;
}

// Covers the raw bytes of all pixels, alpha included, so a change of one bit in one pixel alters
// the result.
std::uint32_t Crc(const CPixelBuffer& buffer) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(buffer.GetPixels()), static_cast<uInt>(buffer.GetPixelCount() * 4)));
}

TEST(WarpEffectsTest, GridPoints) {
  auto grid = std::make_unique<WarpGrid>();
  SetWarpGridPoint(*grid, 2, 3, 1.5f, 300.0f, 1.0f);
  const int at = 2 * kWarpGridColumns + 3;
  // Coordinates are fixed point with the texel in the top 8 bits and the fraction in the low 24:
  // 1.5 x 2^24 = 0x01800000.
  EXPECT_EQ(grid->u[at], 0x01800000);
  EXPECT_EQ(static_cast<std::uint32_t>(grid->v[at]) >> 24, 44u) << "300 wraps to column 44";
  EXPECT_EQ(grid->w[at], 256);
  SetWarpGridPoint(*grid, 2, 3, -1.0f, 1e30f, 0.0f);
  EXPECT_EQ(static_cast<std::uint32_t>(grid->u[at]) >> 24, 255u);
  EXPECT_EQ(grid->v[at], 0) << "beyond the 64-bit range";
  // Depths are held between 80 and 58000: 0 is raised to the lower bound here, and the huge value
  // below is cut to the upper one.
  EXPECT_EQ(grid->w[at], 80);
  SetWarpGridPoint(*grid, 2, 3, 0.0f, 0.0f, 2147483648.0f);
  EXPECT_EQ(grid->w[at], 58000);
  SetWarpGridPoint(*grid, 76, 0, 1.0f, 1.0f, 1.0f);  // outside: ignored
  SetWarpGridPoint(*grid, 0, -1, 1.0f, 1.0f, 1.0f);
}

TEST(WarpEffectsTest, CellsMapTheirTexels) {
  const CPixelBuffer texture = CoordinateTexture();
  const auto grid = StraightGrid(3.0f);
  CPixelBuffer dst = BlankPicture(40, 30);
  // Sizes round down to whole cells: 17 / 8 and 20 / 8 both give 2, so columns 4 to 19 and rows 2
  // to 17 are drawn.
  RenderWarpGrid(*grid, dst, 4, 2, 17, 20, texture, nullptr);  // 2 x 2 cells
  EXPECT_EQ(dst.Row(2)[4], 0xFF000003u);
  // u = 3 + 13 = 16 (0x10) and v = 9, as the grid starts at texel 3.
  EXPECT_EQ(dst.Row(2 + 9)[4 + 13], 0xFF000910u) << "pixel (13, 9) of the area";
  EXPECT_EQ(dst.Row(2 + 15)[4 + 15], 0xFF000F12u);
  EXPECT_EQ(dst.Row(2 + 16)[4], kBlank) << "height 20 gives two cell rows";
  EXPECT_EQ(dst.Row(2)[4 + 16], kBlank);
  EXPECT_EQ(dst.Row(1)[4], kBlank);

  // Half a cell clipped away shows the same texels in the other half.
  CPixelBuffer clipped = BlankPicture(40, 30);
  // The area starts at column 4, so this cuts four pixels off the first cell; the texture position
  // has to advance by the same four.
  const CRect clip{8, 0, 40, 30};
  RenderWarpGrid(*grid, clipped, 4, 2, 17, 20, texture, &clip);
  EXPECT_EQ(clipped.Row(5)[7], kBlank);
  for (int y = 2; y < 18; ++y) {
    for (int x = 8; x < 20; ++x) {
      EXPECT_EQ(clipped.Row(y)[x], dst.Row(y)[x]) << x << ", " << y;
    }
  }

  // Areas below a cell draw nothing; the destination bounds clip as well as the clip.
  CPixelBuffer untouched = BlankPicture(40, 30);
  RenderWarpGrid(*grid, untouched, 0, 0, 7, 30, texture, nullptr);
  RenderWarpGrid(*grid, untouched, 0, 0, 30, 7, texture, nullptr);
  RenderWarpGrid(*grid, untouched, 0, 0, 30, 30, CPixelBuffer(), nullptr);
  EXPECT_EQ(Crc(untouched), Crc(BlankPicture(40, 30)));
  RenderWarpGrid(*grid, untouched, -5, 25, 800, 600, texture, nullptr);
  EXPECT_EQ(untouched.Row(25)[0], 0xFF000008u) << "area pixel (5, 0) at texel 3 + 5";
  // No expectation follows: the call only has to return for positions at the ends of the int
  // range.
  RenderWarpGrid(*grid, untouched, 2147483640, -2147483640, 800, 600, texture, nullptr);
}

TEST(WarpEffectsTest, WholeAreaAndWidthRounding) {
  const CPixelBuffer texture = CoordinateTexture();
  const auto grid = StraightGrid();
  CPixelBuffer dst = BlankPicture(810, 610);
  RenderWarpGrid(*grid, dst, 0, 0, 804, 600, texture, nullptr);
  EXPECT_EQ(dst.Row(599)[799], 0xFF00571Fu) << "texel (799 mod 256, 599 mod 256)";
  EXPECT_EQ(dst.Row(0)[800], kBlank) << "width 804 still draws 100 cells";
  EXPECT_EQ(dst.Row(600)[0], kBlank);
  // 2000 pixels would ask for 250 cells a side, so the cell count has to be limited to the grid
  // before any point is read.
  RenderWarpGrid(*grid, dst, 0, 0, 2000, 2000, texture, nullptr);
  EXPECT_EQ(dst.Row(0)[800], kBlank) << "no more cells than the grid holds";
}

TEST(WarpEffectsTest, DepthLimit) {
  const CPixelBuffer texture = CoordinateTexture();
  const auto grid = StraightGrid();  // w = 256 + column
  CPixelBuffer dst = BlankPicture(40, 16);
  // The limit is exclusive: column 19 has depth 275 and is drawn, column 20 has 276 and is not.
  RenderWarpGridWithDepth(*grid, dst, 0, 0, 40, 16, 256 + 20, texture, nullptr);
  EXPECT_EQ(dst.Row(3)[19], 0xFF000313u);
  EXPECT_EQ(dst.Row(3)[20], kBlank);
}

TEST(WarpEffectsTest, EffectGrids) {
  auto grid = std::make_unique<WarpGrid>();
  BuildRotatingGrid(*grid, 800, 600, 0, 0, 0, 0);
  // Column 50 is X = 0: U = 0 there, a quarter turn (4 x 64 = 256 wraps to 0); X = Y = 8 is an eighth (u 128).
  EXPECT_EQ(grid->u[38 * kWarpGridColumns + 50], 0);
  // An eighth of a turn is texel 128, stored as 128 x 2^24 = 2147483648. That exceeds a signed
  // int, hence the unsigned cast, and the tolerance of 2^20 is a sixteenth of a texel.
  EXPECT_NEAR(static_cast<double>(static_cast<std::uint32_t>(grid->u[38 * kWarpGridColumns + 51])), 2147483648.0,
              1 << 20);

  BuildWavingGrid(*grid, 800, 600, 0, 0, 0, 0);
  EXPECT_EQ(grid->w[37 * kWarpGridColumns + 10], 58000) << "Y = 0 is behind the eye";
  // Here Y = 8, so the depth would be (600 x 300 / 8)^2 x 0.000002 x 256 = 259200, which is cut to
  // the upper bound.
  EXPECT_EQ(grid->w[38 * kWarpGridColumns + 50], 58000) << "just below the eye: beyond the horizon";
  EXPECT_EQ(grid->w[74 * kWarpGridColumns + 50], 189) << "(600 x 300 / 296)^2 x 0.000002 x 256";
}

TEST(WarpEffectsTest, WavingLeavesTheSkyBehindTheEyeUnwritten) {
  const CPixelBuffer texture = CoordinateTexture();
  CPixelBuffer dst = BlankPicture(800, 600);
  WarpImageWaving(dst, 0, 0, texture, nullptr, 800, 600, 0, 0, 0, 0);
  // Grid row 37 lies at pixel row 296, where Y = 0, so the rows above it must stay blank. The
  // steps of 5 and 7 test a sample of them.
  for (int y = 0; y < 296; y += 5) {
    for (int x = 0; x < 800; x += 7) {
      ASSERT_EQ(dst.Row(y)[x], kBlank) << x << ", " << y;
    }
  }
  EXPECT_NE(dst.Row(599)[400], kBlank);
}

TEST(WarpEffectsTest, ReferenceRenders) {
  const CPixelBuffer texture = CoordinateTexture();
  const CRect clip{0, 0, 800, 600};
  struct Case {
    const char* what;
    void (*warp)(CPixelBuffer&, int, int, const CPixelBuffer&, const CRect*, int, int, int, int, int, int);
    int angle1;
    int angle2;
    int offsetU;
    int offsetV;
    // Checksum of the complete 800 x 600 result, blank pixels included, so even a rounding change
    // in the grid or the renderer fails the case; the message prints the value obtained.
    std::uint32_t crc;
  } cases[] = {
      {"tunnel", WarpImageRotating, 0, 0, 37, 37, 0x0ECC657D},
      {"plane", WarpImageWaving, 0, 0, 0, 37, 0xCEC353A5},
      {"sphere", WarpImageSwirling, 90, 37, 0, 0, 0xFA58E5BF},
      {"tunnel turned", WarpImageRotating, 25, -40, 5, 9, 0x7A531FFC},
      {"plane tilted", WarpImageWaving, 60, 130, 4, 2, 0xB4BBE97E},
  };
  for (const Case& c : cases) {
    CPixelBuffer dst = BlankPicture(800, 600);
    c.warp(dst, 0, 0, texture, &clip, 800, 600, c.angle1, c.angle2, c.offsetU, c.offsetV);
    EXPECT_EQ(Crc(dst), c.crc) << c.what << std::hex << " 0x" << Crc(dst);
  }
}

}  // namespace
