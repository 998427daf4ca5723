// The desktop fonts with the installed IPA faces: the Windows face names, the cell rule, the vertical forms, and
// the Shift-JIS table behind them. Skipped where the IPA fonts are not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "01-platform/FontSystem.h"
#include "01-platform/SjisUnicode.h"
#include "01-platform/freetype/FreeTypeFontSystem.h"
#include "tests/support/SjisLiteral.h"

namespace {

// Checks the desktop font system against the installed IPA faces, and the Shift-JIS to Unicode
// table on its own. The font tests share one font system, build a request for a face and height,
// and measure the returned font or draw it into a small bitmap whose inked box is compared with
// the character cell. The fixture asks for both font files before each test body, so no font is
// created where they are absent. The table test stands outside the fixture and runs on any
// machine.
bool HasIpaFonts() {
  return std::filesystem::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf") &&
         std::filesystem::exists("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf");
}

// Built on first use and then shared by the tests of the process, so whatever it keeps carries
// over from one test to the next.
platform::CFreeTypeFontSystem& Fonts() {
  static platform::CFreeTypeFontSystem fonts;
  return fonts;
}

// The face goes in as Shift-JIS bytes, so callers wrap Japanese names in Sjis(). The default
// height of 16 is what the expected widths of 16 and 8 rest on.
platform::FontRequest Request(const std::string& face, int height = 16) {
  platform::FontRequest wanted;
  wanted.face = face;
  wanted.height = height;
  return wanted;
}

// The bounding box of the pixels a text writes, as {left, top, right, bottom}.
std::vector<int> InkBox(platform::IFont& font, const std::string& text, int x, int y) {
  std::vector<std::uint32_t> pixels(64 * 64, 0xFF000000u);
  font.DrawText({pixels.data(), 64, 64, 64}, x, y, text, 0xFFFFFF, std::nullopt);
  // Starts inside out so the first inked pixel sets all four sides. With no ink it stays {64, 64,
  // -1, -1}, a width of -65.
  std::vector<int> box{64, 64, -1, -1};
  for (int py = 0; py < 64; ++py) {
    for (int px = 0; px < 64; ++px) {
      if (pixels[py * 64 + px] != 0xFF000000u) {
        // Right and bottom lie one past the last pixel: a single pixel at (10, 20) gives {10, 20,
        // 11, 21}, so right minus left is the width.
        box = {std::min(box[0], px), std::min(box[1], py), std::max(box[2], px + 1), std::max(box[3], py + 1)};
      }
    }
  }
  return box;
}

class FreeTypeFontSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running.
    if (!HasIpaFonts()) {
      GTEST_SKIP() << "IPA fonts not installed";
    }
  }
};

TEST_F(FreeTypeFontSystemTest, WindowsFaceNamesReachTheIpaFaces) {
  const struct {
    const char* face;
    const char* family;
  } cases[] = {{"ＭＳ ゴシック", "IPAGothic"},
               {"@ＭＳ ゴシック", "IPAGothic"},
               {"ＭＳ 明朝", "IPAMincho"},
               {"ＭＳ Ｐゴシック", "IPAPGothic"},
               {"IPAMincho", "IPAMincho"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Fonts().ResolveFamily(Sjis(c.face)), c.family) << c.face;
  }
  // A face that is not installed still gets a face with Japanese characters.
  auto font = Fonts().CreateFont(Request("No Such Face"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetTextExtent(Sjis("あ")).cx, 16);
}

TEST_F(FreeTypeFontSystemTest, CellRuleSizes) {
  auto font = Fonts().CreateFont(Request(Sjis("ＭＳ ゴシック")));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetTextExtent(Sjis("あ")).cx, 16);
  EXPECT_EQ(font->GetTextExtent("A").cx, 8);
  EXPECT_EQ(font->GetTextExtent(Sjis("あA")).cy, 16);
  const platform::FontMetrics metrics = font->GetMetrics();
  EXPECT_EQ(metrics.ascent, 14);
  EXPECT_EQ(metrics.descent, 2);
  EXPECT_EQ(metrics.averageCharWidth, 8);
  EXPECT_TRUE(metrics.fixedPitch);
  auto large = Fonts().CreateFont(Request(Sjis("ＭＳ 明朝"), 32));
  EXPECT_EQ(large->GetTextExtent(Sjis("漢")).cx, 32);
  EXPECT_EQ(large->GetMetrics().ascent + large->GetMetrics().descent, 32);
  // Bold keeps the advances; a given average width scales them.
  platform::FontRequest bold = Request(Sjis("ＭＳ ゴシック"));
  bold.weight = 700;
  // 16 for the full-width character plus 8 for the half-width one; emboldening must not widen
  // either.
  EXPECT_EQ(Fonts().CreateFont(bold)->GetTextExtent(Sjis("あA")).cx, 24);
  platform::FontRequest wide = Request(Sjis("ＭＳ ゴシック"));
  // Twice the natural average of 8, so "A" grows from 8 to 16.
  wide.width = 16;
  EXPECT_EQ(Fonts().CreateFont(wide)->GetTextExtent("A").cx, 16);
}

TEST_F(FreeTypeFontSystemTest, GlyphsAreDrawnInsideTheirCells) {
  auto font = Fonts().CreateFont(Request(Sjis("ＭＳ ゴシック")));
  const std::vector<int> box = InkBox(*font, Sjis("あ"), 10, 20);
  EXPECT_GE(box[0], 10);
  EXPECT_GE(box[1], 20);
  EXPECT_LE(box[2], 26);
  EXPECT_LE(box[3], 36);
  // The limits above confine the ink to the 16-pixel cell from (10, 20) to (26, 36); this one
  // fails when nothing, or only a speck, was drawn.
  EXPECT_GT(box[2] - box[0], 8);
}

TEST_F(FreeTypeFontSystemTest, VerticalFormsStandTheLongVowelMarkUpright) {
  // Across a run the mark is wide and flat; in a downward run of the "@" face it is tall and narrow.
  auto across = Fonts().CreateFont(Request(Sjis("ＭＳ ゴシック"), 32));
  const std::vector<int> flat = InkBox(*across, Sjis("ー"), 0, 0);
  EXPECT_GT(flat[2] - flat[0], 3 * (flat[3] - flat[1]));
  platform::FontRequest down = Request(Sjis("@ＭＳ ゴシック"), 32);
  // Escapement counts tenths of a degree counterclockwise, so -900 makes the run go straight down.
  down.escapement = -900;
  auto downward = Fonts().CreateFont(down);
  // The cell of a downward run lies to the left of the origin, here from x 8 to 40, so drawing at
  // 0 would put it off the bitmap.
  const std::vector<int> upright = InkBox(*downward, Sjis("ー"), 40, 0);
  EXPECT_GT(upright[3] - upright[1], 3 * (upright[2] - upright[0]));
  EXPECT_GE(upright[0], 40 - 32);
  EXPECT_LE(upright[2], 40);
}

TEST_F(FreeTypeFontSystemTest, EnumeratedFacesIncludeTheWindowsNamesAndTheirVerticalForms) {
  const std::vector<platform::FontFaceInfo> faces = Fonts().EnumerateFaces();
  const auto find = [&faces](const std::string& name) {
    return std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return f.name == name; });
  };
  ASSERT_NE(find(Sjis("ＭＳ ゴシック")), faces.end());
  EXPECT_TRUE(find(Sjis("ＭＳ ゴシック"))->fixedPitch);
  EXPECT_FALSE(find(Sjis("ＭＳ Ｐ明朝"))->fixedPitch);
  EXPECT_NE(find(Sjis("@ＭＳ 明朝")), faces.end());
  EXPECT_NE(find("IPAGothic"), faces.end());
}

TEST(SjisUnicodeTest, CodePage932Mapping) {
  // Covers single bytes, double bytes and the vendor rows at 0x8740 and 0xED40. 0x5C stays a
  // backslash, not a yen sign, and a code without a character gives 0.
  const struct {
    std::uint16_t code;
    char32_t unicode;
  } cases[] = {{0x41, U'A'},        {0x5C, U'\\'},       {0x7E, U'~'},        {0xA1, U'\uFF61'},
               {0x82A0, U'\u3042'}, {0x889F, U'\u4E9C'}, {0x8740, U'\u2460'}, {0xED40, U'\u7E8A'},
               {0x815B, U'\u30FC'}, {0xFFFF, 0},         {0x8100, 0},         {0x80, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SjisCodeToUnicode(c.code), c.unicode) << std::hex << c.code;
  }
}

}  // namespace
