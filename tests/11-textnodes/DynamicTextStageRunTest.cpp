// Message texts played by stagerun, the stage tool that draws a scene headless frame by frame: inline pictures at
// their places with the font's size, colour and shape, inline objects and ruby that appear when typing reaches
// them, and the appearance effects of typed glyphs at a few moments. Every expectation is computed from the box
// font's geometry and the effect's formulas; the last frame's picture is read back from the tool's PNG file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "02-base/math/CRandom.h"
#include "03-image/codecs/PngCodec.h"
#include "support/ChildProcess.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

constexpr std::chrono::seconds kRunTimeout{120};
// The box font: a character cell of size s is s / 2 wide (one-byte) and s high with the ascent (7s + 4) / 8.
constexpr int kSize = 32;
constexpr int kCellW = kSize / 2;
constexpr int kAscent = (7 * kSize + 4) / 8;
// Pictures and objects stand on the baseline: one of height h after a "W" starts at x 116, kAscent - h down.
constexpr int kAfterW = 100 + kCellW;

// Where pixels of a colour lie in a region of the picture, and how bright the brightest of them is.
struct Ink {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
  int count = 0;
  int peak = 0;  // the largest channel value met
};

// The pixels of the region whose colour passes the test.
template <class Wanted>
Ink FindInk(const CPixelBuffer& picture, const CRect& region, Wanted wanted) {
  Ink ink{region.right, region.bottom, region.left, region.top, 0, 0};
  for (int y = std::max(region.top, 0); y < std::min(region.bottom, picture.GetHeight()); ++y) {
    for (int x = std::max(region.left, 0); x < std::min(region.right, picture.GetWidth()); ++x) {
      const std::uint32_t c = picture.Row(y)[x] & 0xFFFFFFu;
      if (!wanted(c)) {
        continue;
      }
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
      ++ink.count;
      ink.peak = std::max(
          {ink.peak, static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)});
    }
  }
  return ink;
}

Ink Lit(const CPixelBuffer& picture, const CRect& region) {
  return FindInk(picture, region, [](std::uint32_t c) { return c != 0; });
}
Ink Exactly(const CPixelBuffer& picture, const CRect& region, std::uint32_t rgb) {
  return FindInk(picture, region, [rgb](std::uint32_t c) { return c == rgb; });
}

std::string Edges(int left, int top, int right, int bottom) {
  return "(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
         std::to_string(bottom) + ")";
}
std::string Edges(const Ink& ink) { return Edges(ink.left, ink.top, ink.right, ink.bottom); }
std::string Box(const Ink& ink) { return Edges(ink) + " x" + std::to_string(ink.count); }

class DynamicTextStageRunTest : public TextTest {
 protected:
  // Writes the script (LF line ends become CR LF) and the picture of the inline images, Img/red.png, 10 x 20 red.
  void WriteData(const std::string& script) {
    std::string text;
    for (const char c : script) {
      if (c == '\n') {
        text += '\r';
      }
      text += c;
    }
    WritePack("Script", {{"main.txt", FileBytes(text)}});
    WritePack("Img", {{"red.png", PictureFile("red.png", 10, 20, 0xFFFF0000u)}});
  }

  // How a run of stagerun ended (nothing when it did not end by itself in time) and what it printed.
  struct Run {
    std::optional<int> status;
    std::string output;
  };
  // stagerun plays the label for the frames of ms each, the last frame written to the PNG file.
  Run Start(const std::string& label, int frames, int ms, const std::filesystem::path& png) {
    const std::filesystem::path log = temp_.Host() / "stagerun.log";
    ChildProcess run({BuildFile("bin/stagerun").string(), temp_.Host().string(), "Script\\main.txt", "--label", label,
                      "--frames", std::to_string(frames), "--ms", std::to_string(ms), "--png", png.string()},
                     {{"MOONQUILL_HEADLESS", "1"}}, log);
    const std::optional<int> status = run.Wait(kRunTimeout);
    return {status, ReadWhole(log)};
  }

  // The last frame drawn, or nothing when the run failed.
  std::optional<CPixelBuffer> Play(const std::string& label, int frames, int ms) {
    const std::filesystem::path png = temp_.Host() / ("frame-" + label + "-" + std::to_string(frames) + ".png");
    const Run run = Start(label, frames, ms, png);
    EXPECT_EQ(run.status, std::optional<int>(0)) << label << " at " << frames << " frames:\n" << run.output;
    if (run.status != std::optional<int>(0)) {
      return std::nullopt;
    }
    const std::string bytes = ReadWhole(png);
    CPixelBuffer picture;
    if (DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), picture) != kPngOk) {
      ADD_FAILURE() << "no picture from " << label;
      return std::nullopt;
    }
    return picture;
  }
};

// One row of pictures: the text of a dynamic text at (100, y) on the black screen, 32-pixel box glyphs in white.
struct ImageRow {
  const char* what;
  const char* markup;  // inside <FONT color=#FFFFFFFF ...>
  const char* font;    // further FONT attributes
  // Where the picture's pixels start (x, y below the row's top) and how large it is drawn.
  int x, y, w, h;
  std::uint32_t rgb;  // its colour
  std::uint32_t rim = 0, shadow = 0;
  bool outlined = false;  // the row's text has a yellow outline of thickness 2
};

// The colour each pixel of an image cell takes when the image is given the style's shape: the picture (w x h at
// (at, at), at 1 with a rim), then behind it the rim around its outline, then behind both the shadow.
std::uint32_t ShapePixel(const ImageRow& row, int cx, int cy) {
  const int at = row.rim != 0 ? 1 : 0;
  const auto covers = [&](int dx, int dy) {
    const int u = cx - at - dx;
    const int v = cy - at - dy;
    return u >= 0 && v >= 0 && u < row.w && v < row.h;
  };
  if (covers(0, 0)) {
    return row.rgb;
  }
  if (row.rim != 0) {
    for (const auto& [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
      if (covers(dx, dy)) {
        return row.rim;
      }
    }
  }
  if (row.shadow != 0) {
    const std::vector<std::pair<int, int>> withRim{{1, 0}, {1, 2}, {0, 1}, {2, 1}};
    const std::vector<std::pair<int, int>> alone{{1, 1}};
    for (const auto& [dx, dy] : row.rim != 0 ? withRim : alone) {
      if (covers(dx, dy)) {
        return row.shadow;
      }
    }
  }
  return 0;
}

}  // namespace

TEST_F(DynamicTextStageRunTest, InlinePicturesStandAtTheirPlacesWithTheFontsSizeColourAndShape) {
  // The picture is 10 x 20 red. A picture with a shape stands alone: the rims and shadows of glyphs beside it would
  // reach into its cell.
  const ImageRow rows[] = {
      {"plain", "W<IMG src='../Img/red.png'>W", "", kAfterW, kAscent - 20, 10, 20, 0xFF0000},
      {"font size", "W<IMG src='../Img/red.png' font_size=true>W", "", kAfterW, 0, 16, 32, 0xFF0000},
      {"font colour", "W<IMG src='../Img/red.png' font_color=true>W", " color=#00FFFFFF", kAfterW, kAscent - 20, 10, 20,
       0x00FFFF},
      {"rim", "<IMG src='../Img/red.png' font_shape=true>", " rim=#0000FFFF", 100, 0, 10, 20, 0xFF0000, 0x0000FF},
      {"shadow", "<IMG src='../Img/red.png' font_shape=true>", " shadow=#00FF00FF", 100, 0, 10, 20, 0xFF0000, 0,
       0x00FF00},
      {"rim and shadow", "<IMG src='../Img/red.png' font_shape=true>", " rim=#0000FFFF shadow=#00FF00FF", 100, 0, 10,
       20, 0xFF0000, 0x0000FF, 0x00FF00},
      {"rim without the shape", "<IMG src='../Img/red.png'>", " rim=#0000FFFF", 100, 0, 10, 20, 0xFF0000},
      {"outlined shape", "<IMG src='../Img/red.png' font_shape=true>", "", 100, 0, 10, 20, 0xFF0000, 0, 0, true},
      {"outline only around a shaped picture", "<IMG src='../Img/red.png'>", "", 100, 0, 10, 20, 0xFF0000, 0, 0, true},
  };
  std::string script = "motion Images() {\n  CreateColor(name = \"bg\", w = 800, h = 600, color = #000000FF);\n";
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    script += "  CreateDynamicText(name = \"t" + std::to_string(i) +
              "\", z = 10, x = 100, y = " + std::to_string(10 + 64 * i) + ", w = 600, h = 60, base_size = 32" +
              (rows[i].outlined ? ", shadow_color = #FFFF00FF, shadow_thick = 2" : "") +
              ", text = \"<FONT color=#FFFFFFFF" + rows[i].font + ">" + rows[i].markup + "</FONT>\");\n";
  }
  WriteData(script + "  wait 100000;\n}\n");
  // Three glyphs at 100 ms each and 200 ms of appearance: long typed out after 2 s.
  const std::optional<CPixelBuffer> picture = Play("Images", 20, 100);
  ASSERT_TRUE(picture);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const ImageRow& row = rows[i];
    SCOPED_TRACE(row.what);
    const int top = 10 + 64 * static_cast<int>(i);
    // The picture's cell: the picture, with a rim one pixel around it and a shadow one or two beyond.
    const int at = row.rim != 0 ? 1 : 0;
    const int grow = at + (row.shadow != 0 ? 1 : 0);
    const int cellLeft = row.x - at;
    const int cellTop = top + row.y - at;
    for (int cy = 0; cy < row.h + at + grow; ++cy) {
      for (int cx = 0; cx < row.w + at + grow; ++cx) {
        const std::uint32_t want = ShapePixel(row, cx, cy);
        if (want == 0) {
          continue;  // glyph ink or black: the other glyphs may reach in
        }
        ASSERT_EQ(picture->Row(cellTop + cy)[cellLeft + cx] & 0xFFFFFFu, want) << "at " << cx << "," << cy;
      }
    }
    // Nothing of the picture's colours outside its cell.
    const CRect band{90, top - 8, 300, top + 56};
    for (const std::uint32_t rgb : {row.rgb, row.rim, row.shadow}) {
      if (rgb == 0 || rgb == 0x00FFFF) {
        continue;  // black, or the tinted glyphs' own colour
      }
      const Ink ink = Exactly(*picture, band, rgb);
      EXPECT_GE(ink.left, cellLeft) << Box(ink);
      EXPECT_GE(ink.top, cellTop) << Box(ink);
      EXPECT_LE(ink.right, cellLeft + row.w + at + grow) << Box(ink);
      EXPECT_LE(ink.bottom, cellTop + row.h + at + grow) << Box(ink);
    }
    // A picture alone on its row shows only its own colours: no rim or shadow without the shape.
    if (row.markup[0] == '<' && !row.outlined) {
      const Ink other = FindInk(*picture, band, [&row](std::uint32_t c) {
        return c != 0 && c != row.rgb && c != row.rim && c != row.shadow;
      });
      EXPECT_EQ(other.count, 0) << Box(other);
    }
    // A yellow outline (thickness 2) around a shaped picture, never above alpha 192; none around a picture
    // without the shape.
    if (row.outlined) {
      const Ink outline = FindInk(*picture, band, [](std::uint32_t c) { return c != 0 && c != 0xFF0000; });
      if (std::string(row.markup).find("font_shape") != std::string::npos) {
        // The outline's buffer keeps its outer frame clear, so two spreading steps reach one pixel out.
        EXPECT_EQ(outline.left, row.x - 1) << Box(outline);
        EXPECT_EQ(outline.top, top + row.y - 1) << Box(outline);
        EXPECT_EQ(outline.right, row.x + row.w + 1) << Box(outline);
        EXPECT_EQ(outline.bottom, top + row.y + row.h + 1) << Box(outline);
        EXPECT_LE(outline.peak, 192);
        EXPECT_GT(outline.peak, 0);
      } else {
        EXPECT_EQ(outline.count, 0) << Box(outline);
      }
    }
  }
}

namespace {

// What an appearance effect does to a glyph at t (0..1 of its speed), as the effect table gives it: opacity, scales,
// offsets. OffCenter scatters by two random numbers of the moment.
struct EffectShape {
  double a = 1, sx = 1, sy = 1, dx = 0, dy = 0;
};

EffectShape ShapeAt(const std::string& effect, double t, int size, std::int64_t elapsed) {
  constexpr double pi = std::numbers::pi;
  EffectShape s;
  if (effect == "Spit") {
    s.a = 1 - std::cos(pi * t / 2);
    s.sx = s.sy = 1 + 2 * std::cos(pi * t / 2);
  } else if (effect == "Flicker") {
    s.sx = s.sy = 1 + std::sin(2 * pi * t);
  } else if (effect == "Stretch") {
    s.sx = s.sy = 1 + 0.5 * std::sin(2 * pi * t);
  } else if (effect == "OffCenter") {
    CRandom random;
    random.Seed(static_cast<std::uint32_t>(elapsed));
    const std::int32_t r1 = random.Next();
    const std::int32_t r2 = random.Next();
    const int g = 1 + static_cast<int>(std::trunc(32 * (1 - t)));
    const int f = static_cast<int>(std::trunc(16 * (1 - t)));
    s.a = t;
    s.dx = r1 % g - f;
    s.dy = r2 % g - f;
  } else if (effect == "Wave") {
    s.dy = std::trunc(-3 * std::sin(2 * pi * t));
  } else if (effect == "Spring") {
    s.sx = 1 + 1.2 * std::sin(pi * t);
    s.dx = std::trunc(0.2 * size * std::sin(pi * t));
  }
  return s;
}

}  // namespace

TEST_F(DynamicTextStageRunTest, GlyphsAppearThroughTheirEffects) {
  // One glyph "W" per effect, each lasting 1000 ms; frames of 100 ms.
  const char* const effects[] = {"Spit", "Flicker", "Stretch", "OffCenter", "Wave", "Spring"};
  std::string script = "motion Effects() {\n  CreateColor(name = \"bg\", w = 800, h = 600, color = #000000FF);\n";
  for (std::size_t i = 0; i < std::size(effects); ++i) {
    script += "  CreateDynamicText(name = \"e" + std::to_string(i) + "\", z = 10, x = " + std::to_string(60 + 120 * i) +
              ", y = 200, w = 100, h = 100, base_size = 32, text = \"<FONT color=#FFFFFFFF effect='" + effects[i] +
              "' speed=1000>W</FONT>\");\n";
  }
  WriteData(script + "  wait 100000;\n}\n");
  const auto region = [](std::size_t i) {
    const int x = 60 + 120 * static_cast<int>(i);
    return CRect{x - 50, 120, x + 70, 320};
  };
  // Typed out: the plain glyph, whose ink (with the smoothed edges of the glyph mode) fills its 16 x 32 cell.
  const std::optional<CPixelBuffer> plain = Play("Effects", 15, 100);
  ASSERT_TRUE(plain);
  for (std::size_t i = 0; i < std::size(effects); ++i) {
    const Ink ink = Lit(*plain, region(i));
    const int x = 60 + 120 * static_cast<int>(i);
    EXPECT_EQ(Edges(ink), Edges(x, 200, x + kCellW, 200 + kSize)) << effects[i];
  }
  const int plainPeak = Lit(*plain, region(0)).peak;
  for (const int frames : {2, 5, 9}) {
    const std::optional<CPixelBuffer> picture = Play("Effects", frames, 100);
    ASSERT_TRUE(picture);
    const std::int64_t elapsed = frames * 100;
    const double t = elapsed / 1000.0;
    for (std::size_t i = 0; i < std::size(effects); ++i) {
      SCOPED_TRACE(std::string(effects[i]) + " at t " + std::to_string(t));
      const EffectShape s = ShapeAt(effects[i], t, kSize, elapsed);
      // The cell's edges offset, then scaled about its centre.
      const int x = 60 + 120 * static_cast<int>(i);
      const auto across = [&](double u) { return x + (u + s.dx - kCellW / 2) * s.sx + kCellW / 2; };
      const auto down = [&](double v) { return 200 + (v + s.dy - kSize / 2) * s.sy + kSize / 2; };
      const Ink ink = Lit(*picture, region(i));
      const int peak = static_cast<int>(std::lround(s.a * plainPeak));
      if (peak == 0) {
        EXPECT_EQ(ink.count, 0) << Box(ink);
        continue;
      }
      // A glyph only moved lands on whole pixels; a scaled one within a pixel of its edges.
      const double near = s.sx == 1 && s.sy == 1 ? 0.0 : 1.0;
      EXPECT_NEAR(ink.left, across(0), near) << Box(ink);
      EXPECT_NEAR(ink.right, across(kCellW), near) << Box(ink);
      EXPECT_NEAR(ink.top, down(0), near) << Box(ink);
      EXPECT_NEAR(ink.bottom, down(kSize), near) << Box(ink);
      // Shrunk, the thin ink is sampled thinner still: only the opacity of a glyph at least its size shows whole.
      if (s.sx >= 1 && s.sy >= 1) {
        EXPECT_NEAR(ink.peak, peak, 3) << Box(ink);
      }
    }
  }
}

TEST_F(DynamicTextStageRunTest, ObjectsAndRubyAppearWhenTypingReachesThem) {
  // Glyphs, the object and the ruby's base each take 100 ms; frames of 50 ms. The object's node is an 8 x 16 green
  // block, standing on the baseline after a "W"; when it starts, its script adds a blue bar under it.
  WriteData(R"(class Marker {
  method Marker() { CreateColor(name = "c", w = 8, h = 16, color = #00FF00FF); }
  method OnEnter() { CreateColor(name = "d", y = 16, w = 8, h = 4, color = #0000FFFF); }
}
motion Reach() {
  CreateColor(name = "bg", w = 800, h = 600, color = #000000FF);
  CreateDynamicText(name = "o", z = 10, x = 100, y = 100, w = 600, h = 60, base_size = 32, text = "<FONT color=#FFFFFFFF>W<OBJECT src=@Marker()>W</FONT>");
  CreateDynamicText(name = "r", z = 10, x = 100, y = 300, w = 600, h = 100, base_size = 32, text = "<FONT color=#FFFFFFFF>W<RUBY text='ab'>WW</RUBY></FONT>");
  wait 100000;
}
)");
  const CRect object{kAfterW, 100 + kAscent - 16, kAfterW + 8, 100 + kAscent};
  const CRect aboveBase{100, 240, 200, 300};  // the ruby's line stands above the text's first line
  const struct {
    int frames;
    bool objectShown;
    int rubyTyped;     // ruby characters shown: the first over the first base glyph, the second over the second
    bool secondGlyph;  // the "W" after the object
  } moments[] = {{1, false, 0, false}, {3, true, 1, false}, {5, true, 2, true}, {30, true, 2, true}};
  for (const auto& m : moments) {
    SCOPED_TRACE(std::to_string(m.frames) + " frames");
    const std::optional<CPixelBuffer> picture = Play("Reach", m.frames, 50);
    ASSERT_TRUE(picture);
    const Ink green = Exactly(*picture, CRect{90, 80, 300, 160}, 0x00FF00);
    if (m.objectShown) {
      EXPECT_EQ(Edges(green), Edges(object.left, object.top, object.right, object.bottom));
      EXPECT_EQ(green.count, 8 * 16);
    } else {
      EXPECT_EQ(green.count, 0) << Box(green);
    }
    const Ink blue = Exactly(*picture, CRect{90, 80, 300, 160}, 0x0000FF);
    if (m.objectShown) {
      EXPECT_EQ(Edges(blue), Edges(object.left, object.bottom, object.right, object.bottom + 4));
    } else {
      EXPECT_EQ(blue.count, 0) << Box(blue);
    }
    // The glyph after the object starts where the object ends.
    const Ink after = Lit(*picture, CRect{object.right, 80, 300, 160});
    if (m.secondGlyph) {
      EXPECT_EQ(Edges(after), Edges(object.right, 100, object.right + kCellW, 100 + kSize));
    } else {
      EXPECT_EQ(after.count, 0) << Box(after);
    }
    // The ruby starts typing over its two base glyphs when the text reaches it.
    const Ink ruby = Lit(*picture, aboveBase);
    const Ink overFirst = Lit(*picture, CRect{kAfterW, aboveBase.top, kAfterW + kCellW, aboveBase.bottom});
    const Ink overSecond =
        Lit(*picture, CRect{kAfterW + kCellW, aboveBase.top, kAfterW + 2 * kCellW, aboveBase.bottom});
    EXPECT_EQ(ruby.count, overFirst.count + overSecond.count) << Box(ruby);
    EXPECT_EQ(overFirst.count > 0, m.rubyTyped >= 1) << Box(overFirst);
    EXPECT_EQ(overSecond.count > 0, m.rubyTyped >= 2) << Box(overSecond);
  }
}

TEST_F(DynamicTextStageRunTest, AnInlinePictureThatCannotBeLoadedEndsTheRunWithItsBox) {
  WriteData(R"(motion Missing() {
  CreateDynamicText(name = "t", x = 100, y = 100, w = 600, h = 60, text = "a<IMG src='../Img/none.png'>b");
  wait 100000;
}
)");
  const Run run = Start("Missing", 3, 50, temp_.Host() / "missing.png");
  EXPECT_EQ(run.status, std::optional<int>(1)) << run.output;
  EXPECT_NE(run.output.find("box: Internal Error: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(FormatErrorCode(20765, 410, 0)), std::string::npos) << run.output;
}
