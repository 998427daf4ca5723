// Raster font files: loading and its refusals, the choice of the stored size, glyph slots and classes, measuring at
// stored and scaled sizes, and drawing at 1 and 4 bits per pixel.
#include <cstring>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "06-text/raster/RasterGlyph.h"
#include "tests/06-text/RasterFontFixtures.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// Builds raster font files in memory, installs them through a pack and a font list, and checks
// what the raster font functions load, refuse, measure and draw. InstallFont serves both ways to a
// font: GetRasterFont finds it by its path in the pack, MeasureRasterGlyph and DrawRasterGlyph by
// its name in the font list. Art turns a drawn buffer back into rows of characters that can be
// compared with glyph art. The base class empties the font and pack tables around a test; a test
// that installs several fonts in turn has to empty them itself.
class RasterFontTest : public TextTest {
 protected:
  // Puts the font bytes into the pack of folder "font" and names it "F" in the font list.
  void InstallFont(const std::vector<std::uint8_t>& bytes, const std::string& listName = "F") {
    WritePack("font", {{"f.fnt", bytes}});
    // "Sys" is listed as a "System" font so that a test can ask for a raster glyph from a font of
    // the other kind. Both packs must be written before LoadFontList reads Font.def.
    WritePack("System", {{"Font.def", FileBytes("\"" + listName + "\", \"Custom\", \"font\\\\f.fnt\"\r\n" +
                                                "\"Sys\", \"System\", \"Arial\"")}});
    LoadFontList(CPath("System\\Font.def"));
  }

  // Needs an ink with non-zero alpha: otherwise ink and blank pixels have the same value and both
  // read as '#'. '?' marks a pixel that is neither ink, blank nor untouched, so an unexpected
  // blend shows up in the comparison.
  static std::vector<std::string> Art(const CPixelBuffer& buffer, std::uint32_t ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < buffer.GetHeight(); ++y) {
      std::string row;
      for (int x = 0; x < buffer.GetWidth(); ++x) {
        const std::uint32_t p = buffer.Row(y)[x];
        row += p == ink ? '#' : p == (ink & 0x00FFFFFFu) ? '.' : p == kUntouched ? '_' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Fill colour of the targets. It must differ from the ink and from the ink with alpha 0, or Art
  // could not tell a pixel left alone from a drawn one.
  static constexpr std::uint32_t kUntouched = 0x12345678u;
};

// An entry without metrics or glyphs is enough here, because the test compares nothing but the
// size of the entry that is chosen.
CRasterFontSize StoredSize(int size) {
  CRasterFontSize entry;
  entry.size = size;
  return entry;
}

TEST_F(RasterFontTest, StoredSizeForARequest) {
  CRasterFont font;
  // The nearest size does not always win: 12 and 14 take 24 although 16 is closer, while 10 falls
  // to 16 and an exact 16 stays at 16. Zero and negative requests still get a font; 5015 and 5016
  // pin the point where large requests stop getting one.
  font.sizes = {StoredSize(16), StoredSize(24), StoredSize(32)};
  const struct {
    int request;
    int stored;  // 0: none
  } cases[] = {{12, 24}, {14, 24}, {24, 24},   {16, 16},  {10, 16},       {8, 16},       {100, 32},
               {0, 16},  {-3, 16}, {5015, 32}, {5016, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
  for (const auto& c : cases) {
    const CRasterFontSize* size = FindRasterSize(font, c.request);
    EXPECT_EQ(size != nullptr ? size->size : 0, c.stored) << c.request;
  }
}

TEST_F(RasterFontTest, GlyphSlotsAndClasses) {
  // Single bytes are their own slot. Two-byte codes close the gap between the lead byte ranges:
  // 0x82A0 - 0x8000 = 0x02A0, but 0xE040 - 0xC000 = 0x2040. Codes in the gap, past 0xFCFF or with
  // a lead byte below 0x80 have no slot (-1) and count as kRasterOther.
  const struct {
    std::uint16_t code;
    int index;
    RasterCharClass charClass;
  } cases[] = {{0x41, 0x41, kRasterAlphanumeric}, {0x20, 0x20, kRasterOther},
               {0xB1, 0xB1, kRasterKana},         {0x82A0, 0x02A0, kRasterKana},
               {0x8340, 0x0340, kRasterKana},     {0x889F, 0x089F, kRasterKanji},
               {0xE040, 0x2040, kRasterKanji},    {0x8260, 0x0260, kRasterAlphanumeric},
               {0x8140, 0x0140, kRasterOther},    {0xFC4B, 0x3C4B, kRasterKanji},
               {0xFCFC, 0x3CFC, kRasterOther},    {0xA000, -1, kRasterOther},
               {0xDFFF, -1, kRasterOther},        {0xFD00, -1, kRasterOther},
               {0x4142, -1, kRasterOther},        {0x0100, -1, kRasterOther}};
  for (const auto& c : cases) {
    EXPECT_EQ(RasterGlyphIndex(c.code), c.index) << std::hex << c.code;
    EXPECT_EQ(ClassifyRasterChar(c.code), c.charClass) << std::hex << c.code;
  }
}

TEST_F(RasterFontTest, LoadsTheHeaderAndTheSizes) {
  RasterFontData data = SmallFixedFont();
  RasterSizeData bigger = data.sizes[0];
  bigger.size = 16;
  data.sizes.push_back(bigger);
  InstallFont(WriteRasterFont(data));
  const CRasterFont& font = GetRasterFont(CPath("FONT\\F.FNT"));
  EXPECT_EQ(&font, &GetRasterFont(CPath("font\\f.fnt")));  // one font per lower-cased path
  EXPECT_EQ(font.version, 101);
  EXPECT_EQ(font.bitsPerPixel, 1);
  EXPECT_EQ(font.texts[0], "Test");
  EXPECT_EQ(font.texts[3], "v1");
  ASSERT_EQ(font.sizes.size(), 2u);
  EXPECT_EQ(font.sizes[1].size, 16);
  EXPECT_EQ(font.sizes[0].metrics[kRasterKana].fullAdvance, 8);
  // The second size is a copy with nothing but its size changed, so its ascent is still 8 * 7 / 8
  // = 7. A value of 14 would mean that the metrics were scaled instead of read.
  EXPECT_EQ(SelectMetricsClass(font.sizes[1], 0x41).ascent, 7);
}

TEST_F(RasterFontTest, DamagedFilesAreRefused) {
  const std::vector<std::uint8_t> good = WriteRasterFont(SmallFixedFont());
  // Overwrites bytes in place and keeps the file length, so one field is wrong and all later
  // offsets still hold. Values with zero bytes are passed as strings of explicit length, since a
  // plain literal would end at the first zero.
  const auto patched = [&good](std::size_t at, const std::string& bytes) {
    std::vector<std::uint8_t> out = good;
    std::memcpy(out.data() + at, bytes.data(), bytes.size());
    return out;
  };
  // Offsets: magic 0, version 8, "FONTINFO" 12, flags 20, depth 21, numbers 22, texts 26 (4 + 4 + 0 + 2 bytes and
  // their lengths), "SIZETABL" 44, count 52, size 56, offset 60, "TEXTMTRC" 64.
  RasterFontData noSizes = SmallFixedFont();
  // A font with no sizes is well formed up to its count, yet has to be refused as well.
  noSizes.sizes.clear();
  const std::vector<std::vector<std::uint8_t>> cases = {
      patched(0, "RASTFONX"),
      patched(8, std::string("\x64\0\0\0", 4)),  // version 100
      patched(8, std::string("\x66\0\0\0", 4)),  // version 102
      patched(12, "FONTINFX"),
      patched(21, "\x02"),  // 2 bits per pixel
      patched(44, "SIZETABX"),
      patched(52, std::string("\xFF\xFF\0\0", 4)),      // more sizes than the file holds
      patched(60, std::string("\0\0\0\x70", 4)),        // a size block past the end
      patched(60, std::string("\xF0\xFF\xFF\xFF", 4)),  // a negative offset
      patched(64, "TEXTMTRX"),
      std::vector<std::uint8_t>(good.begin(), good.begin() + 70),  // cut inside the metrics tag
      WriteRasterFont(noSizes),
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // All cases share one pack name and one font path. Without emptying both tables, a case could
    // be answered from what the previous one left behind.
    ClearRasterFonts();
    GetPackTable().Clear();
    InstallFont(cases[i]);
    ExpectFatal([] { GetRasterFont(CPath("font\\f.fnt")); }, {"Internal Error"});
  }
  // A path that is missing from the pack ends the run with the same box as a damaged file.
  ExpectFatal([] { GetRasterFont(CPath("font\\none.fnt")); }, {"Internal Error"});
}

TEST_F(RasterFontTest, MeasuresFixedWidthCharactersAtStoredAndScaledSizes) {
  InstallFont(WriteRasterFont(SmallFixedFont()));
  const struct {
    int size;
    std::uint16_t code;
    int result;
    int advance;
    int ascent;
    int descent;
  } cases[] = {
      {8, 0x41, kRasterMeasured, 4, 7, 1},
      {8, 0x82A0, kRasterMeasured, 8, 7, 1},
      // Ratios at other sizes, halves going up; two-byte characters exactly twice as wide.
      {12, 0x41, kRasterMeasured, 6, 11, 2},
      {12, 0x82A0, kRasterMeasured, 12, 11, 2},
      {7, 0x41, kRasterMeasured, 4, 6, 1},
      {7, 0x82A0, kRasterMeasured, 8, 6, 1},
      // Fixed-width measuring needs no glyph; no stored size serves 5100.
      {8, 0x42, kRasterMeasured, 4, 7, 1},
      {5100, 0x41, kRasterNoSize, 0, 0, 0},
  };
  // The metrics start at 99 to show that they are written in every case, including kRasterNoSize,
  // which must set them to 0. At size 12 the ascent is 0.875 * 12 = 10.5, so 11. At size 7 the
  // half advance is 3.5, so 4, and the full advance is twice that, 8 and not 7.
  for (const auto& c : cases) {
    RasterGlyphMetrics metrics{99, 99, 99};
    EXPECT_EQ(MeasureRasterGlyph("F", c.size, c.code, metrics), c.result) << c.size << " " << c.code;
    EXPECT_EQ(metrics.advance, c.advance) << c.size << " " << c.code;
    EXPECT_EQ(metrics.ascent, c.ascent) << c.size << " " << c.code;
    EXPECT_EQ(metrics.descent, c.descent) << c.size << " " << c.code;
  }
  RasterGlyphMetrics metrics;
  // "Sys" is in the font list but is not a raster font, which is fatal rather than a result code.
  ExpectFatal([&] { MeasureRasterGlyph("Sys", 8, 0x41, metrics); }, {"Internal Error"});
}

TEST_F(RasterFontTest, MeasuresProportionalCharactersFromTheirGlyphs) {
  RasterFontData data;
  data.proportional = true;
  data.bitsPerPixel = 4;
  RasterSizeData size;
  size.size = 8;
  size.metrics.fill(FixedMetrics(8));
  // The ratio gives the advance: 0.625 * 8 = 5, the width of the art, and 0.625 * 12 = 7.5, so 8.
  // The five missing rows are filled with blanks.
  size.glyphs[0x41] = GlyphFromArt({"F000F", "0F0F0", "00F00"}, 8, 0.625f);
  data.sizes.push_back(size);
  InstallFont(WriteRasterFont(data));
  const struct {
    int size;
    std::uint16_t code;
    int result;
    int advance;
  } cases[] = {{8, 0x41, kRasterMeasured, 5},
               {12, 0x41, kRasterMeasured, 8},
               {8, 0x42, kRasterNoGlyph, 0},
               {8, 0xA000, kRasterNoGlyph, 0}};
  // Unlike a fixed-width font, a proportional one needs the glyph to measure. 0x42 has a slot but
  // no glyph, 0xA000 has no slot, and both report kRasterNoGlyph.
  for (const auto& c : cases) {
    RasterGlyphMetrics metrics;
    EXPECT_EQ(MeasureRasterGlyph("F", c.size, c.code, metrics), c.result);
    EXPECT_EQ(metrics.advance, c.advance);
  }
  RasterGlyphMetrics metrics;
  MeasureRasterGlyph("F", 12, 0x41, metrics);
  EXPECT_EQ(metrics.ascent, 11);
  EXPECT_EQ(metrics.descent, 2);

  // 4-bit coverage: v = nibble x 17 as alpha for an opaque colour, ((v + 1) x alpha) >> 8 otherwise.
  CPixelBuffer target;
  target.CreateFilled(5, 8, kUntouched);
  EXPECT_EQ(DrawRasterGlyph("F", target, 0, 0, 0xFF102030u, 8, 0x41), kRasterDrawn);
  EXPECT_EQ(target.Row(0)[0], 0xFF102030u);
  EXPECT_EQ(target.Row(0)[1], 0x00102030u);
  // Drawn over the first glyph without clearing, so the result shows that pixels are replaced and
  // not blended. Nibble F gives 15 * 17 = 255 and ((255 + 1) * 0x80) >> 8 = 0x80; nibble 0 gives
  // (1 * 0x80) >> 8 = 0.
  DrawRasterGlyph("F", target, 0, 0, 0x80102030u, 8, 0x41);
  EXPECT_EQ(target.Row(0)[0], 0x80102030u);
  EXPECT_EQ(target.Row(7)[4], 0x00102030u);
}

TEST_F(RasterFontTest, DrawsWholeBoxesOnlyInsideTheTarget) {
  InstallFont(WriteRasterFont(SmallFixedFont()));
  const std::uint32_t ink = 0xC0FF8000u;
  CPixelBuffer target;
  target.CreateFilled(6, 9, kUntouched);
  // The 4 x 8 box at (1,1) ends exactly at the bottom edge, 1 + 8 = 9, which still counts as
  // inside. Blank glyph pixels are written too, as the ink with alpha 0.
  EXPECT_EQ(DrawRasterGlyph("F", target, 1, 1, ink, 8, 0x41), kRasterDrawn);
  EXPECT_EQ(Art(target, ink), (std::vector<std::string>{
                                  "______",
                                  "_.##._",
                                  "_#..#_",
                                  "_#..#_",
                                  "_####_",
                                  "_#..#_",
                                  "_#..#_",
                                  "_#..#_",
                                  "_...._",
                              }));
  // Boxes crossing any edge are not drawn at all; a code without glyph leaves the target as it was.
  CPixelBuffer clean;
  clean.CreateFilled(6, 9, kUntouched);
  // One case for each edge: 3 + 4 = 7 passes the width 6, 2 + 8 = 10 passes the height 9, and the
  // last two start at -1. A skipped box still reports kRasterDrawn.
  for (const auto& [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(DrawRasterGlyph("F", clean, x, y, ink, 8, 0x41), kRasterDrawn);
  }
  EXPECT_EQ(DrawRasterGlyph("F", clean, 0, 0, ink, 8, 0x42), kRasterDrawNoGlyph);
  EXPECT_EQ(DrawRasterGlyph("F", clean, 0, 0, ink, 6000, 0x41), kRasterDrawNoSize);
  EXPECT_EQ(Art(clean, ink), std::vector<std::string>(9, "______"));
  CPixelBuffer empty;
  EXPECT_EQ(DrawRasterGlyph("F", empty, 0, 0, ink, 8, 0x41), kRasterDrawn);

  // At twice the stored size 1-bit glyphs are scaled by nearest neighbour.
  CPixelBuffer big;
  big.CreateFilled(8, 16, kUntouched);
  // The 4 x 8 glyph becomes 8 x 16, so target row r comes from stored row r / 2: rows 0 and 1 from
  // row 0, row 6 from the crossbar in row 3, row 15 from the blank row 7.
  DrawRasterGlyph("F", big, 0, 0, ink, 16, 0x41);
  const std::vector<std::string> art = Art(big, ink);
  EXPECT_EQ(art[0], "..####..");
  EXPECT_EQ(art[1], "..####..");
  EXPECT_EQ(art[6], "########");
  EXPECT_EQ(art[15], "........");
}

}  // namespace
