// GDI-style text output over the box font: metrics, extents and the exact ink of bold, italic, vertical runs and
// "@" forms, underline and strike-out, backgrounds and clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "01-platform/FontSystem.h"
#include "01-platform/headless/BoxFontSystem.h"
#include "tests/support/SjisLiteral.h"

namespace {

using platform::CBoxFontSystem;
using platform::FontRequest;

// A small picture shown as text: '#' for pixels written in the text colour, 'o' for the background colour, '.' for
// untouched ones.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(width * height, kUntouched) {}

  platform::DrawSurface Surface() { return {pixels_.data(), width_, height_, width_}; }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) {
        const std::uint32_t p = pixels_[y * width_ + x];
        row += p == kUntouched ? '.' : p == kInk ? '#' : p == kBackground ? 'o' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  static constexpr std::uint32_t kUntouched = 0xFF123456u;
  static constexpr std::uint32_t kInkRef = 0x00FFFFFFu;         // COLORREF white
  static constexpr std::uint32_t kInk = 0x00FFFFFFu;            // as written: alpha 0
  static constexpr std::uint32_t kBackgroundRef = 0x000000FFu;  // COLORREF red
  static constexpr std::uint32_t kBackground = 0x00FF0000u;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

std::vector<std::string> Draw(const FontRequest& wanted, const std::string& text, int width, int height, int x, int y,
                              bool background = false) {
  CBoxFontSystem fonts;
  Canvas canvas(width, height);
  auto font = fonts.CreateFont(wanted);
  EXPECT_NE(font, nullptr);
  font->DrawText(canvas.Surface(), x, y, text, Canvas::kInkRef,
                 background ? std::optional<std::uint32_t>(Canvas::kBackgroundRef) : std::nullopt);
  return canvas.Rows();
}

FontRequest MonoRequest(int height, const std::string& face = "G") {
  FontRequest wanted;
  wanted.height = height;
  wanted.face = face;
  return wanted;
}

TEST(MonoTextFontTest, BoxFontMetricsFollowTheCellRule) {
  CBoxFontSystem fonts;
  auto font = fonts.CreateFont(MonoRequest(16));
  const platform::FontMetrics metrics = font->GetMetrics();
  EXPECT_EQ(metrics.height, 16);
  EXPECT_EQ(metrics.ascent, 14);
  EXPECT_EQ(metrics.descent, 2);
  EXPECT_EQ(metrics.averageCharWidth, 8);
  EXPECT_EQ(font->GetTextExtent(Sjis("Aあ")).cx, 24);
  EXPECT_EQ(font->GetTextExtent(Sjis("Aあ")).cy, 16);
  EXPECT_EQ(font->GetTextExtent("").cx, 0);
  // A requested average width sets the one-byte advance; a lead byte at the end counts as one byte.
  FontRequest narrow = MonoRequest(16);
  narrow.width = 5;
  EXPECT_EQ(fonts.CreateFont(narrow)->GetTextExtent(Sjis("Aあ") + "\x82").cx, 20);
  // Heights beyond the limit and refused faces give no font.
  EXPECT_EQ(fonts.CreateFont(MonoRequest(5000)), nullptr);
  fonts.RefuseFace("Missing");
  EXPECT_EQ(fonts.CreateFont(MonoRequest(16, "Missing")), nullptr);
}

TEST(MonoTextFontTest, HorizontalTextBoldAndItalic) {
  // Cell 8: ascent 7; "A" advances 4 with a 2 x 6 box, "あ" 8 with a 6 x 6 box.
  EXPECT_EQ(Draw(MonoRequest(8), Sjis("Aあ"), 13, 8, 0, 0), (std::vector<std::string>{
                                                                ".............",
                                                                ".##..######..",
                                                                ".##..#....#..",
                                                                ".##..#....#..",
                                                                ".##..#....#..",
                                                                ".##..#....#..",
                                                                ".##..######..",
                                                                ".............",
                                                            }));
  FontRequest bold = MonoRequest(8);
  bold.weight = 700;
  EXPECT_EQ(Draw(bold, Sjis("あA"), 13, 8, 0, 0), (std::vector<std::string>{
                                                      ".............",
                                                      ".#######.###.",
                                                      ".##...##.###.",
                                                      ".##...##.###.",
                                                      ".##...##.###.",
                                                      ".##...##.###.",
                                                      ".#######.###.",
                                                      ".............",
                                                  }));
  FontRequest italic = MonoRequest(8);
  italic.italic = true;
  // The slant moves the top row one pixel right at this size.
  EXPECT_EQ(Draw(italic, Sjis("あ"), 10, 8, 0, 0), (std::vector<std::string>{
                                                       "..........",
                                                       "..######..",
                                                       ".#....#...",
                                                       ".#....#...",
                                                       ".#....#...",
                                                       ".#....#...",
                                                       ".######...",
                                                       "..........",
                                                   }));
}

TEST(MonoTextFontTest, DownwardRunsTurnOneByteCharactersAndStandVerticalFormsUpright) {
  FontRequest vertical = MonoRequest(8, "@G");
  vertical.escapement = -900;
  // The reference point is the top right corner: "A" lies on its side, "ー" stands as its vertical form.
  EXPECT_EQ(Draw(vertical, Sjis("Aー"), 8, 12, 8, 0), (std::vector<std::string>{
                                                          "........",
                                                          ".######.",
                                                          ".######.",
                                                          "........",
                                                          "........",
                                                          "....#...",
                                                          "....#...",
                                                          "....#...",
                                                          "....#...",
                                                          "....#...",
                                                          "....#...",
                                                          "........",
                                                      }));
  // Without "@" the two-byte character lies on its side too; "@" alone (no escapement) turns it the other way.
  FontRequest plainDown = MonoRequest(8, "G");
  plainDown.escapement = 2700;
  EXPECT_EQ(Draw(plainDown, Sjis("ー"), 8, 8, 8, 0)[4], "...#....");
  EXPECT_EQ(Draw(MonoRequest(8, "@G"), Sjis("ー"), 8, 8, 0, 0)[4], "........");
  EXPECT_EQ(Draw(MonoRequest(8, "@G"), Sjis("ー"), 8, 8, 0, 0)[3], ".######.");
}

TEST(MonoTextFontTest, UnderlineStrikeOutAndBackground) {
  FontRequest lined = MonoRequest(8);
  lined.underline = true;
  lined.strikeOut = true;
  EXPECT_EQ(Draw(lined, Sjis("A"), 5, 8, 0, 0, true), (std::vector<std::string>{
                                                          "oooo.",
                                                          "o##o.",
                                                          "o##o.",
                                                          "o##o.",
                                                          "o##o.",
                                                          "####.",
                                                          "o##o.",
                                                          "####.",
                                                      }));
}

TEST(MonoTextFontTest, TextOutsideTheSurfaceIsLeftOut) {
  // Cut on the left and top, then on the right and bottom; nothing is written outside.
  EXPECT_EQ(Draw(MonoRequest(8), Sjis("あ"), 4, 3, -3, -4), (std::vector<std::string>{
                                                                "...#",
                                                                "...#",
                                                                "####",
                                                            }));
  EXPECT_EQ(Draw(MonoRequest(8), Sjis("あ"), 4, 3, 3, 6), (std::vector<std::string>{
                                                              "....",
                                                              "....",
                                                              "....",
                                                          }));
  EXPECT_EQ(Draw(MonoRequest(8), Sjis("あ"), 4, 3, 0, 1)[0], "....");
}

TEST(MonoTextFontTest, CellsTooSmallForAFrameStayBlank) {
  // Cell 5: "A" advances 2 and leaves no room inside; cell 2: no rows for any character.
  const std::vector<std::string> blank(6, "........");
  EXPECT_EQ(Draw(MonoRequest(5), "AA", 8, 6, 0, 0), blank);
  EXPECT_EQ(Draw(MonoRequest(2), Sjis("Aあ"), 8, 6, 0, 0), blank);
}

}  // namespace
