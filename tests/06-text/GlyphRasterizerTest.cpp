// Glyph output over the box font and a raster font: measuring with shadow and rim, the three drawing levels with
// their reductions, rim and shadow, character images, and the glyph cache.
#include <zlib.h>

#include <string>
#include <vector>

#include "01-platform/SystemMemory.h"
#include "02-base/system/SystemInfo.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/glyph/GlyphRasterizer.h"
#include "06-text/style/FontStyle.h"
#include "tests/06-text/RasterFontFixtures.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x11223344u;

class GlyphRasterizerTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    SetMemory(kLargeMemoryBytes);
  }
  void TearDown() override {
    platform::OverrideTotalPhysicalMemory(std::nullopt);
    ResetSystemInfoForTest();
    TextTest::TearDown();
  }

  static void SetMemory(std::uint64_t bytes) {
    platform::OverrideTotalPhysicalMemory(bytes);
    ResetSystemInfoForTest();
    QueryPhysicalMemory();
  }

  // A raster font "F" (the small fixed font) with character images, and a System font "Sys".
  void InstallFonts() {
    WritePack("font", {{"f.fnt", WriteRasterFont(SmallFixedFont())},
                       {"heart.png", PictureFile("heart.png", 2, 3, 0xFF00FF00u)},
                       {"broken.png", {'x'}}});
    WritePack("System", {{"Font.def", FileBytes(Sjis("\"F\", \"Custom\", \"font\\\\f.fnt\" {\r\n"
                                                     "  char \"★\", \"font\\\\heart.png\", true, true, false, 1\r\n"
                                                     "  char \"○\", \"font\\\\heart.png\", false, false, true, 1\r\n"
                                                     "  char \"A\", \"font\\\\broken.png\", false, false, true, 1 }\r\n"
                                                     "\"Sys\", \"System\", \"M\"\r\n"))}});
    LoadFontList(CPath("System\\Font.def"));
  }

  static CFontStyle Style(const std::string& face, int size, std::uint32_t shadow = 0, std::uint32_t rim = 0) {
    CFontStyle style;
    style.face = face;
    style.size = size;
    style.color = 0xFFF0E0D0u;
    style.shadow = shadow;
    style.rim = rim;
    return style;
  }

  // Draws one character at a level into a cell on a backdrop and gives the CRC of the whole target.
  static std::uint32_t Crc(int level, const CFontStyle& style, const std::string& character, const CRect& cell,
                           bool horizontal, CPixelBuffer* keep = nullptr) {
    CPixelBuffer target;
    target.CreateFilled(cell.right + 4, cell.bottom + 4, kBackdrop);
    CGlyphRasterizer rasterizer(300, true);
    switch (level) {
      case 1:
        rasterizer.DrawGlyphX1(target, character, cell, style, horizontal);
        break;
      case 2:
        rasterizer.DrawGlyphX2(target, character, cell, style, horizontal);
        break;
      default:
        rasterizer.DrawGlyphX4(target, character, cell, style, horizontal);
    }
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(target.GetPixels()), static_cast<uInt>(target.GetPixelCount() * 4)));
    if (keep != nullptr) {
      *keep = std::move(target);
    }
    return crc;
  }

  static int AlphaAt(const CPixelBuffer& buffer, int x, int y) { return static_cast<int>(buffer.Row(y)[x] >> 24); }
};

TEST_F(GlyphRasterizerTest, MeasuresGdiCharactersWithRoomForShadowAndRim) {
  CGlyphRasterizer rasterizer(300, true);
  const struct {
    std::uint32_t shadow;
    std::uint32_t rim;
    bool horizontal;
    GlyphMeasure expected;
  } cases[] = {
      {0, 0, true, {0, 0, 8, 16, 8, 16, 14, 2}},
      {0xFF000000u, 0, true, {0, 0, 8, 16, 9, 17, 14, 2}},
      {0xFF000000u, 0x80FFFFFFu, true, {1, 1, 8, 16, 11, 19, 14, 2}},
      {0x00FF0000u, 0x00FFFFFFu, true, {0, 0, 8, 16, 8, 16, 14, 2}},  // alpha 0: absent
      {0, 0, false, {0, 0, 16, 8, 16, 8, 14, 2}},                     // vertical: swapped
  };
  for (const auto& c : cases) {
    const GlyphMeasure m = rasterizer.MeasureChar(Style("M", 16, c.shadow, c.rim), "A", c.horizontal);
    EXPECT_EQ(m.originX, c.expected.originX);
    EXPECT_EQ(m.originY, c.expected.originY);
    EXPECT_EQ(m.advance, c.expected.advance);
    EXPECT_EQ(m.height, c.expected.height);
    EXPECT_EQ(m.boxWidth, c.expected.boxWidth);
    EXPECT_EQ(m.boxHeight, c.expected.boxHeight);
    EXPECT_EQ(m.ascent, c.expected.ascent);
    EXPECT_EQ(m.descent, c.expected.descent);
  }
  int width = 0;
  int height = 0;
  rasterizer.MeasureText(Style("M", 16, 0xFF000000u), true, Sjis("AあB"), width, height);
  EXPECT_EQ(width, 35);
  EXPECT_EQ(height, 17);
  rasterizer.MeasureText(Style("M", 16, 0, 0xFF000000u), false, Sjis("AあB"), width, height);
  EXPECT_EQ(width, 18);
  EXPECT_EQ(height, 38);
  rasterizer.MeasureText(Style("M", 16), true, "", width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST_F(GlyphRasterizerTest, ReferenceCellsAtEveryLevel) {
  const CFontStyle decorated = Style("M", 16, 0xC0000080u, 0xFF204060u);
  const CFontStyle plain = Style("G", 17);
  const struct {
    int level;
    const CFontStyle* style;
    const char* character;
    CRect cell;
    bool horizontal;
    std::uint32_t crc;
  } cases[] = {
      {1, &decorated, "A", {2, 1, 13, 20}, true, 1644896524u},
      {2, &decorated, "A", {2, 1, 13, 20}, true, 1409181299u},
      {4, &decorated, "A", {2, 1, 13, 20}, true, 3776966004u},
      {4, &decorated, "\x82\xa0", {0, 0, 19, 19}, true, 3077255517u},
      {4, &decorated, "A", {0, 0, 19, 11}, false, 1282592253u},
      {2, &plain, "A", {0, 0, 9, 17}, true, 4026231475u},
      {4, &plain, "\x82\xa0", {0, 0, 17, 17}, false, 1760680516u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc(c.level, *c.style, c.character, c.cell, c.horizontal), c.crc)
        << "level " << c.level << " " << c.character;
  }
}

TEST_F(GlyphRasterizerTest, TheDirectLevelWritesTheCellWithoutShadowOrRim) {
  CPixelBuffer target;
  Crc(1, Style("M", 8, 0xFF000000u, 0xFF0000FFu), "A", {1, 1, 8, 12}, true, &target);
  // The cell's pixels take the colour's RGB; ink has the colour's alpha, the rest 0; outside the cell nothing.
  EXPECT_EQ(target.Row(1)[1], 0x00F0E0D0u);
  EXPECT_EQ(target.Row(2)[2], 0xFFF0E0D0u);
  EXPECT_EQ(target.Row(2)[4], 0x00F0E0D0u);
  EXPECT_EQ(target.Row(0)[0], kBackdrop);
  EXPECT_EQ(target.Row(12)[1], kBackdrop);
}

TEST_F(GlyphRasterizerTest, ReductionsFollowFaceSizeAndBold) {
  // The box glyph's left stroke covers one column of each 2x2 (4x4) block of the cell's first column.
  const struct {
    int level;
    std::string face;
    int size;
    bool bold;
    int alphaFirst;  // alpha of the first pixel of a middle row
    int alphaLast;   // and of the last one (-1: not checked; the cell is narrower than the glyph drawn at 4x)
  } cases[] = {
      {2, "M", 16, false, 159, 159}, {2, "G", 16, false, 127, 127},
      {2, "M", 17, false, 127, 127}, {2, Sjis("ＭＳ 明朝"), 16, false, 159, 159},
      {4, "M", 16, false, 79, 79},   {4, "G", 16, false, 63, 63},
      {4, "M", 17, false, 63, -1},   {4, "G", 16, true, 127, 255},
  };
  for (const auto& c : cases) {
    CFontStyle style = Style(c.face, c.size);
    style.bold = c.bold;
    CPixelBuffer target;
    const int advance = c.size / 2;
    Crc(c.level, style, "A", {0, 0, advance, c.size}, true, &target);
    EXPECT_EQ(AlphaAt(target, 0, 8), c.alphaFirst) << c.level << " " << c.size << " bold " << c.bold;
    if (c.alphaLast >= 0) {
      EXPECT_EQ(AlphaAt(target, advance - 1, 8), c.alphaLast) << c.level << " " << c.size << " bold " << c.bold;
    }
  }
}

TEST_F(GlyphRasterizerTest, AnAbsentColourKeepsTheCellAndStillGetsItsRim) {
  for (int level : {2, 4}) {
    CFontStyle style = Style("G", 16, 0, 0xFF0000FFu);
    style.color = 0x00FFFFFFu;
    CPixelBuffer target;
    Crc(level, style, "A", {0, 0, 11, 19}, true, &target);
    EXPECT_EQ(target.Row(0)[10], kBackdrop) << level;  // untouched far from the glyph
    int rimmed = 0;
    for (int y = 0; y < 19; ++y) {
      for (int x = 0; x < 11; ++x) {
        rimmed += (target.Row(y)[x] & 0x00FFFFFFu) != (kBackdrop & 0x00FFFFFFu) ? 1 : 0;
      }
    }
    EXPECT_GT(rimmed, 20) << level;
  }
}

TEST_F(GlyphRasterizerTest, RasterCharactersLookAlikeAtEveryLevelAndThroughTheCache) {
  InstallFonts();
  CFontStyle style = Style("F", 8);
  const std::uint32_t cached = Crc(1, style, "\x82\xa0", {0, 0, 8, 8}, true);
  EXPECT_EQ(GetGlyphCache().GetEntryCount(), 1u);
  EXPECT_EQ(Crc(2, style, "\x82\xa0", {0, 0, 8, 8}, true), cached);
  EXPECT_EQ(Crc(4, style, "\x82\xa0", {0, 0, 8, 8}, true), cached);
  SetMemory(kLargeMemoryBytes - 1);
  EXPECT_EQ(Crc(1, style, "\x82\xa0", {0, 0, 8, 8}, true), cached);
  EXPECT_EQ(GetGlyphCache().GetEntryCount(), 1u);
  // A cached glyph keeps the colour of its key.
  SetMemory(kLargeMemoryBytes);
  style.color = 0xFF000000u;
  Crc(1, style, "\x82\xa0", {0, 0, 8, 8}, true);
  EXPECT_EQ(GetGlyphCache().GetEntryCount(), 2u);

  // Rim and shadow around a raster glyph; the glyph moves by one for the rim.
  CPixelBuffer target;
  Crc(2, Style("F", 8, 0xFF000000u, 0xFF0000FFu), "\x82\xa0", {0, 0, 11, 11}, true, &target);
  EXPECT_EQ(target.Row(1)[1], 0xFFF0E0D0u);    // the glyph's corner at (1, 1)
  EXPECT_EQ(target.Row(0)[1], 0xFF0000FFu);    // the rim above it
  EXPECT_EQ(target.Row(10)[10], 0x00F0E0D0u);  // the cell's far corner: cleared, nothing over it
  EXPECT_EQ(target.Row(10)[2], 0xFF000000u);   // the shadow below the rim

  GlyphMeasure m = CGlyphRasterizer(300, true).MeasureChar(Style("F", 12, 0xFF000000u), "A", true);
  EXPECT_EQ(m.advance, 6);  // the broken picture counts as none: the font's glyph, scaled
  EXPECT_EQ(m.height, 12);
  EXPECT_EQ(m.ascent, 11);
  EXPECT_EQ(m.boxWidth, 7);
}

TEST_F(GlyphRasterizerTest, CharacterImagesScaleTintAndDecorateAsDefined) {
  InstallFonts();
  CGlyphRasterizer rasterizer(300, true);
  const CFontStyle style = Style("F", 12, 0xFF000000u, 0xFF0000FFu);
  // Scaled to the size: 12 x 2 / 3 wide, descent 1 x 12 / 3; its decorate is off, so no room for shadow and rim.
  GlyphMeasure heart = rasterizer.MeasureChar(style, Sjis("★"), true);
  EXPECT_EQ(heart.advance, 8);
  EXPECT_EQ(heart.height, 12);
  EXPECT_EQ(heart.descent, 4);
  EXPECT_EQ(heart.ascent, 8);
  EXPECT_EQ(heart.boxWidth, 8);
  EXPECT_EQ(heart.originX, 0);
  // At its own size, decorated.
  GlyphMeasure circle = rasterizer.MeasureChar(style, Sjis("○"), true);
  EXPECT_EQ(circle.advance, 2);
  EXPECT_EQ(circle.height, 3);
  EXPECT_EQ(circle.boxWidth, 5);
  EXPECT_EQ(circle.originX, 1);
  int width = 0;
  int height = 0;
  rasterizer.MeasureText(style, true, Sjis("★○"), width, height);
  EXPECT_EQ(width, 8 + 5);
  EXPECT_EQ(height, 12);

  // Tint recolours the cell to the style's colour, keeping the picture's alpha.
  CPixelBuffer target;
  Crc(1, Style("F", 12), Sjis("★"), {0, 0, 8, 12}, true, &target);
  EXPECT_EQ(target.Row(5)[3], 0xFFF0E0D0u);
  Crc(1, Style("F", 12), Sjis("○"), {0, 0, 2, 3}, true, &target);
  EXPECT_EQ(target.Row(1)[1], 0xFF00FF00u);
}

TEST_F(GlyphRasterizerTest, TheGlyphCacheMeasuresAndDrawsOnce) {
  CGlyphCache cache;
  CGlyphCacheEntry& entry = cache.Find("G", true, 16, 0xFF000000u, 0x82A0, 300);
  EXPECT_EQ(entry.advance, 16);
  EXPECT_EQ(entry.ascent, 14);
  EXPECT_EQ(entry.descent, 2);
  EXPECT_EQ(entry.image, nullptr);
  const CPixelBuffer& image = cache.GetGlyphImage("G", true, 16, 0xFF000000u, 0x82A0, 100);
  EXPECT_EQ(image.GetWidth(), 16);
  EXPECT_EQ(image.GetHeight(), 16);
  EXPECT_TRUE(image.HasAlpha());
  EXPECT_EQ(&cache.GetGlyphImage("G", true, 16, 0xFF000000u, 0x82A0, 300), &image);
  // The first-version rule measures "A" at twice the height; the first request decided the entry.
  EXPECT_EQ(cache.Find("G", true, 16, 0xFF000000u, 'A', 100).advance, 8);
  EXPECT_EQ(cache.GetEntryCount(), 2u);
  cache.Find("G", false, 16, 0xFF000000u, 'A', 300);
  cache.Find("G", true, 16, 0xFF000001u, 'A', 300);
  EXPECT_EQ(cache.GetEntryCount(), 4u);
  EXPECT_EQ(cache.GetGlyphImage("G", true, 0, 0xFF000000u, 'A', 300).GetPixels(), nullptr);
  cache.Clear();
  EXPECT_EQ(cache.GetEntryCount(), 0u);
}

}  // namespace
