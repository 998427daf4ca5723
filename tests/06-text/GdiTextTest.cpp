// The GDI text object over the box font: face letters, styles, the mixed face "C", extents (first-version rule,
// italic, shadow, lines), drawing passes and the fixed-pitch width.
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "06-text/style/FontStyle.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// The face names are converted because they are compared as Shift-JIS bytes, not in the encoding
// of this source.
class GdiTextTest : public BoxFontTextTest {
 protected:
  static std::string Gothic() { return Sjis("ＭＳ ゴシック"); }
  static std::string Mincho() { return Sjis("ＭＳ 明朝"); }
};

TEST_F(GdiTextTest, FaceLetters) {
  CGdiText text(300);
  EXPECT_EQ(text.GetFace(), Gothic());
  const struct {
    std::string name;
    std::string face;
  } cases[] = {{"G", Gothic()}, {"M", Mincho()}, {"@G", "@" + Gothic()}, {"@M", "@" + Mincho()},
               {"@X", "@X"},    {"g", "g"},      {"Arial", "Arial"}};
  // One object takes all the names in turn, so each call must replace the former face completely.
  // Only the exact letters G and M, alone or after "@", are expanded; "@X" and "g" stay as they
  // are.
  for (const auto& c : cases) {
    text.SetFace(c.name);
    EXPECT_EQ(text.GetFace(), c.face) << c.name;
  }
}

TEST_F(GdiTextTest, ApplyingStyles) {
  // "Body" leads to the face "C", so the choice between Gothic and Mincho has to come after the
  // font list lookup.
  WritePack("System", {{"Font.def", FileBytes("\"Body\", \"System\", \"C\"\r\n\"Plain\", \"System\", \"Arial\"")}});
  LoadFontList(CPath("System\\Font.def"));
  const struct {
    std::string face;
    std::string text;
    bool bold;
    bool horizontal;
    std::string expectedFace;
    bool expectedBold;
    int x;
  } cases[] = {
      {"M", "A", false, true, Mincho(), false, 0},
      {"Plain", "A", true, true, "Arial", true, 0},
      {"C", Sjis("漢"), false, true, Gothic(), false, 0},  // kanji: Gothic with the style's bold
      {"C", Sjis("あ"), false, true, Mincho(), true, 0},   // anything else: bold Mincho
      {"Body", "A", false, true, Mincho(), true, 0},       // "C" through the font list
      {Sjis("ＭＳ コミック"), Sjis("亜"), true, true, Gothic(), true, 0},
      {"C", "", false, true, Mincho(), true, 0},
      {"M", "A", false, false, "@" + Mincho(), false, 48},
      {"Plain", "A", false, false, "@Arial", false, 48},
  };
  for (const auto& c : cases) {
    CFontStyle style;
    style.face = c.face;
    style.bold = c.bold;
    style.italic = true;
    style.under = true;
    style.size = 16;
    CGdiText text(300);
    // The 3 multiplies the style's size: 16 x 3 gives the 48 expected for the height, the line
    // height and the x of vertical text.
    const CGdiText::AppliedStyle applied = text.ApplyStyle(style, c.text, 3, c.horizontal);
    EXPECT_EQ(text.GetFace(), c.expectedFace) << c.face;
    EXPECT_EQ(applied.bold, c.expectedBold) << c.face;
    EXPECT_EQ(text.weight, c.expectedBold ? 700 : 400);
    EXPECT_EQ(applied.x, c.x);
    EXPECT_EQ(applied.y, 0);
    EXPECT_EQ(text.height, 48);
    EXPECT_EQ(text.lineHeight, 48);
    // GDI counts escapement in tenths of a degree, counterclockwise, so -900 turns the line to run
    // downwards. The turned cell then extends to the left of its origin, which is why vertical
    // text starts at x 48 and not 0.
    EXPECT_EQ(text.escapement, c.horizontal ? 0 : -900);
    EXPECT_TRUE(text.italic && text.underline && !text.strike);
    EXPECT_EQ(text.text, c.text);
  }
}

TEST_F(GdiTextTest, Extents) {
  const struct {
    int version;
    std::string text;
    bool italic;
    bool shadow;
    int result;
    int width;
    int height;
  } cases[] = {
      {300, "A", false, false, 0, 8, 16},
      {300, Sjis("A\nあい"), false, false, 0, 32, 32},  // the widest line; the heights summed
      {300, "A", true, false, 0, 12, 16},               // italic: height / 4 wider
      {100, "A", true, false, 0, 10, 16},               // first-version rule: at 32 pixels, then halved
      {300, "A", false, true, 0, 9, 17},                // the shadow offset
      {300, "", false, false, 1, 0, 0},
  };
  // Italic at 300 gives 8 + 16 / 4 = 12. At 100 the letter is 16 wide at 32 pixels, and (16 + 4) /
  // 2 = 10 fits a slant taken from the unscaled height and added before the halving.
  for (const auto& c : cases) {
    CGdiText text(c.version);
    text.text = c.text;
    text.italic = c.italic;
    // 0 is black, a real colour, so the field may only be touched in the shadow case.
    if (c.shadow) {
      text.shadowColor = 0;
    }
    // Starting at -1 shows that the zeros expected for empty text are really written, although the
    // call returns 1.
    int width = -1;
    int height = -1;
    EXPECT_EQ(text.GetExtent(width, height), c.result);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
  // With the default face refused no font can be had: both calls return 1, and the width is still
  // set to 0.
  fonts_.RefuseFace(Gothic());
  CGdiText text(300);
  text.text = "A";
  int width = -1;
  int height = -1;
  EXPECT_EQ(text.GetExtent(width, height), 1);
  EXPECT_EQ(width, 0);
  platform::FontMetrics metrics;
  EXPECT_EQ(text.GetMetrics(metrics), 1);
}

TEST_F(GdiTextTest, DrawingPassesPaintTheBackgroundOnce) {
  CPixelBuffer target;
  // The high byte FF marks untouched pixels, since all drawn ones are expected with 00 there.
  target.CreateFilled(6, 10, 0xFF777777u);
  CGdiText text(300);
  text.height = 8;
  text.text = "A";
  // GDI colours hold red in the low byte while the buffer holds it in the third, so 0x0000FF is
  // found below as 0x00FF0000.
  text.textColor = 0x0000FF;    // red
  text.shadowColor = 0x00FF00;  // green
  text.backColor = 0xFF0000;    // blue
  text.Draw(target, 0, 0);
  std::vector<std::string> art;
  for (int y = 0; y < 10; ++y) {
    std::string row;
    for (int x = 0; x < 6; ++x) {
      const std::uint32_t p = target.Row(y)[x];
      row += p == 0x00FF0000u ? '#' : p == 0x0000FF00u ? 's' : p == 0x000000FFu ? 'b' : p == 0xFF777777u ? '_' : '?';
    }
    art.push_back(row);
  }
  // The background fills columns 1 to 4 and rows 1 to 8, the cell of the shadow pass, which is
  // offset by one each way. The main pass at (0, 0) paints none: otherwise row 0 and column 0
  // would be blue and the visible shadow would be wiped out.
  EXPECT_EQ(art, (std::vector<std::string>{"______", "_##bb_", "_##sb_", "_##sb_", "_##sb_", "_##sb_", "_##sb_",
                                           "_bssb_", "_bbbb_", "______"}));

  // Lines are lineHeight apart; no main pass without a text colour.
  CPixelBuffer lines;
  lines.CreateFilled(4, 20, 0);
  CGdiText two(300);
  two.height = 8;
  two.lineHeight = 11;
  two.text = "A\nA";
  two.Draw(lines, 0, 0);
  EXPECT_EQ(lines.Row(1)[1], 0x00FFFFFFu);
  // The second line's cell starts here, but the glyph's ink begins one row down, just as it does
  // in the first line.
  EXPECT_EQ(lines.Row(11)[1], 0u);
  EXPECT_EQ(lines.Row(12)[1], 0x00FFFFFFu);
  CPixelBuffer none;
  none.CreateFilled(4, 8, 0);
  // There is no shadow either, so no pass is left and the buffer keeps its zeros.
  two.textColor = CGdiText::kNoColor;
  two.Draw(none, 0, 0);
  EXPECT_EQ(none.Row(1)[1], 0u);
}

TEST_F(GdiTextTest, FixedPitchFacesGetTheirAverageWidth) {
  CGdiText text(300);
  // Half the height for this face: 16 gives 8 and 32 gives 16. Proportional faces answer 0.
  EXPECT_EQ(text.GetFixedPitchWidth(), 8);
  text.height = 32;
  EXPECT_EQ(text.GetFixedPitchWidth(), 16);
  text.SetFace(Sjis("ＭＳ Ｐゴシック"));
  EXPECT_EQ(text.GetFixedPitchWidth(), 0);
  text.SetFace("Arial");
  EXPECT_EQ(text.GetFixedPitchWidth(), 0);
  fonts_.RefuseFace(Mincho());
  text.SetFace("M");
  // A fixed-pitch face whose font is refused answers 1, so a failure is not mistaken for a
  // proportional face.
  EXPECT_EQ(text.GetFixedPitchWidth(), 1);
}

}  // namespace
