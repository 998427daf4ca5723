// The line layout shared by the typing texts, on measured boxes: wrapping at the edge, the line-head rule, indents,
// ruby groups kept whole, glyph alignment across a line, line alignment in the box and the vertical mirror.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "06-text/layout/LineLayout.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// One element per letter: letters are 10 x 20 glyph boxes (ascent 16), "|" a break, "[" and "]" a ruby group, "_"
// a space of 5; "s" is a small glyph of 10 x 10 with ascent 2.
std::vector<CTextElement> Elements(const std::string& text, bool horizontal = true) {
  std::vector<CTextElement> elements;
  for (char c : text) {
    CTextElement& e = elements.emplace_back();
    switch (c) {
      case '|':
        e.kind = TextElementKind::kBreak;
        break;
      case '[':
        e.kind = TextElementKind::kRubyOpen;
        break;
      case ']':
        e.kind = TextElementKind::kRubyClose;
        break;
      case '_':
        e.kind = TextElementKind::kSpace;
        e.value = 5;
        break;
      default:
        e.kind = TextElementKind::kChar;
        e.text = std::string(1, c);
        e.boxWidth = horizontal ? 10 : 20;
        e.boxHeight = horizontal ? 20 : 10;
        e.ascent = 16;
        e.descent = 4;
        if (c == 's') {
          e.boxWidth = e.boxHeight = 10;
          e.ascent = 2;
          e.descent = 8;
        }
        break;
    }
  }
  return elements;
}

struct Laid {
  std::vector<CTextElement> elements;
  std::vector<CLineRecord> lines;
};

Laid Layout(const std::string& text, CLayoutSettings settings) {
  Laid laid{Elements(text, settings.horizontal), {}};
  CLineLayout layout(settings);
  layout.Place(laid.elements, 0, laid.elements.size());
  layout.FinishOpenLine(laid.elements);
  layout.AlignLines(laid.elements, 0);
  laid.lines = layout.GetLines();
  return laid;
}

std::string Rects(const Laid& laid) { return GlyphRects(laid.elements); }

CLayoutSettings Box(std::int32_t width, std::int32_t height = 0) {
  CLayoutSettings settings;
  settings.width = width;
  settings.height = height;
  settings.wrap = width > 0;
  return settings;
}

TEST(LineLayoutTest, WrapsAtTheEdgeAndAdvancesByTheLine) {
  CLayoutSettings exact = Box(30);
  EXPECT_EQ(Rects(Layout("abc", exact)), "(0,0,10,20)(10,0,20,20)(20,0,30,20)");  // ending at the edge fits
  // A line advances by its rectangle (at least line_min) plus line_space.
  EXPECT_EQ(Rects(Layout("abcd", exact)), "(0,0,10,20)(10,0,20,20)(20,0,30,20)(0,28,10,48)");
  CLayoutSettings spaced = Box(30);
  spaced.lineMin = 25;
  spaced.lineSpace = 2;
  spaced.charSpace = 1;
  EXPECT_EQ(Rects(Layout("abc", spaced)), "(0,0,10,20)(11,0,21,20)(0,27,10,47)");
  // Two breaks in a row: the empty line advances by line_min and line_space only.
  EXPECT_EQ(Rects(Layout("a||b", spaced)), "(0,0,10,20)(0,54,10,74)");
  // Spaces move the pen and never wrap.
  EXPECT_EQ(Rects(Layout("ab___c", exact)), "(0,0,10,20)(10,0,20,20)(0,28,10,48)");
  const Laid lines = Layout("abcd|e", exact);
  ASSERT_EQ(lines.lines.size(), 3u);
  EXPECT_EQ(lines.lines[1].first, 3u);
  EXPECT_EQ(lines.lines[1].end, 4u);  // the break belongs to the line it starts
  EXPECT_EQ(lines.lines[1].boxes, 1);
}

TEST(LineLayoutTest, ForbiddenLineHeadHangsOnce) {
  for (std::int32_t mode : {kForbidHeadHang, kForbidHeadPack}) {  // "Pack" works as "Hang"
    CLayoutSettings settings = Box(30);
    settings.forbidHead = {"x"};
    settings.forbidHeadMode = mode;
    // The first "x" stays past the edge; a second one wraps.
    EXPECT_EQ(Rects(Layout("abcxxd", settings)),
              "(0,0,10,20)(10,0,20,20)(20,0,30,20)(30,0,40,20)(0,28,10,48)(10,28,20,48)")
        << mode;
    // An ordinary character that overflows wraps and does not use up the hang.
    EXPECT_EQ(Rects(Layout("abcdefx", settings)),
              "(0,0,10,20)(10,0,20,20)(20,0,30,20)(0,28,10,48)(10,28,20,48)(20,28,30,48)(30,28,40,48)");
    settings.forbidHeadMax = 0;  // no limit above 0: no rule
    EXPECT_EQ(Rects(Layout("abcx", settings)), "(0,0,10,20)(10,0,20,20)(20,0,30,20)(0,28,10,48)");
  }
}

TEST(LineLayoutTest, Indents) {
  CLayoutSettings settings = Box(30);
  settings.indentHead = 5;
  settings.indentNext = 2;
  settings.indentAll = 1;
  // Head line at 6, wrapped lines at 3, an explicit break starts at the head indent again.
  EXPECT_EQ(Rects(Layout("abcd|e", settings)), "(6,0,16,20)(16,0,26,20)(3,28,13,48)(13,28,23,48)(6,56,16,76)");
  CLayoutSettings automatic = Box(0);
  automatic.indentAuto = {"q"};
  // A line that starts with "q" indents every following line by its width, after a break too.
  EXPECT_EQ(Rects(Layout("qa|b|c", automatic)), "(0,0,10,20)(10,0,20,20)(10,28,20,48)(10,56,20,76)");
}

TEST(LineLayoutTest, LineAlignmentAlongTheLines) {
  CLayoutSettings justFit = Box(60);
  justFit.lineAlignH = 5;
  EXPECT_EQ(Rects(Layout("abc", justFit)), "(0,0,10,20)(25,0,35,20)(50,0,60,20)");
  EXPECT_EQ(Rects(Layout("a", justFit)), "(25,0,35,20)");  // one glyph: centred
  CLayoutSettings full = Box(30);
  full.lineAlignH = 5;
  EXPECT_EQ(Rects(Layout("abc", full)), "(0,0,10,20)(10,0,20,20)(20,0,30,20)");  // no slack: unchanged
  CLayoutSettings center = Box(60);
  center.lineAlignH = 3;
  EXPECT_EQ(Rects(Layout("ab|abcd", center)),
            "(20,0,30,20)(30,0,40,20)(10,28,20,48)(20,28,30,48)(30,28,40,48)(40,28,50,48)");
  CLayoutSettings right = Box(0);  // no box: lines end at the widest one
  right.lineAlignH = 4;
  EXPECT_EQ(Rects(Layout("a|abc", right)), "(20,0,30,20)(0,28,10,48)(10,28,20,48)(20,28,30,48)");
}

TEST(LineLayoutTest, LineAlignmentAcrossTheLines) {
  CLayoutSettings middle = Box(0);
  middle.lineAlignV = 3;
  EXPECT_EQ(Rects(Layout("a", middle)), "(0,-10,10,10)");  // no height: centred on the origin
  CLayoutSettings bottom = Box(0, 100);
  bottom.lineAlignV = 4;
  EXPECT_EQ(Rects(Layout("a|b", bottom)), "(0,52,10,72)(0,80,10,100)");
  CLayoutSettings justFit = Box(0, 100);
  justFit.lineAlignV = 5;
  EXPECT_EQ(Rects(Layout("a|b|c", justFit)), "(0,0,10,20)(0,40,10,60)(0,80,10,100)");
}

TEST(LineLayoutTest, GlyphAlignmentAcrossALine) {
  // "s" is 10 high with ascent 2 beside glyphs of ascent 16: on the baseline its box reaches below the line; scripts
  // older than 600 push it back inside and keep line_min out of the line record.
  const struct {
    std::int32_t align;
    std::int32_t version;
    const char* expected;
  } cases[] = {
      {4, 700, "(0,0,10,20)(10,14,20,24)"}, {4, 599, "(0,0,10,20)(10,10,20,20)"}, {1, 700, "(0,0,10,20)(10,0,20,10)"},
      {2, 700, "(0,0,10,20)(10,5,20,15)"},  {3, 700, "(0,0,10,20)(10,10,20,20)"},
  };
  for (const auto& c : cases) {
    CLayoutSettings settings = Box(0);
    settings.charAlignV = c.align;
    settings.version = c.version;
    EXPECT_EQ(Rects(Layout("as", settings)), c.expected) << c.align << " " << c.version;
  }
  CLayoutSettings lineMin = Box(0);
  lineMin.lineMin = 30;
  EXPECT_EQ(Layout("a", lineMin).lines[0].height, 30);
  lineMin.version = 599;
  EXPECT_EQ(Layout("a", lineMin).lines[0].height, 20);
}

TEST(LineLayoutTest, VerticalColumnsRunRightToLeft) {
  CLayoutSettings origin = Box(0);
  origin.horizontal = false;
  // Glyphs advance 10 down; with no width the first column stands just left of the origin.
  EXPECT_EQ(Rects(Layout("ab", origin)), "(-20,0,0,10)(-20,10,0,20)");
  CLayoutSettings box = Box(100, 20);
  box.horizontal = false;
  EXPECT_EQ(Rects(Layout("abc", box)), "(80,0,100,10)(80,10,100,20)(52,0,72,10)");
  // "Left" moves the columns to the box's left edge; char_align_h "Center" centres narrow glyphs in a column.
  box.lineAlignH = 2;
  EXPECT_EQ(Rects(Layout("abc", box)), "(28,0,48,10)(28,10,48,20)(0,0,20,10)");
  CLayoutSettings center = Box(0);
  center.horizontal = false;
  center.charAlignH = 2;
  EXPECT_EQ(Rects(Layout("as", center)), "(-20,0,0,10)(-15,10,-5,20)");
}

TEST(LineLayoutTest, RubyGroupsMoveWhole) {
  CLayoutSettings settings = Box(40);
  // The group that would cross the edge moves to the next line whole.
  Laid moved = Layout("abc[de]", settings);
  EXPECT_EQ(Rects(moved), "(0,0,10,20)(10,0,20,20)(20,0,30,20)(0,28,10,48)(10,28,20,48)");
  EXPECT_EQ(moved.elements[3].value, 2);
  EXPECT_EQ(moved.lines[0].end, 3u);
  // With ruby_break the line breaks inside the group, whose ruby keeps the glyphs before the break.
  settings.rubyBreak = true;
  Laid broken = Layout("abc[de]", settings);
  EXPECT_EQ(Rects(broken), "(0,0,10,20)(10,0,20,20)(20,0,30,20)(30,0,40,20)(0,28,10,48)");
  EXPECT_EQ(broken.elements[3].value, 1);
  // A group that starts its line breaks like that too.
  settings.rubyBreak = false;
  settings.width = 20;
  Laid head = Layout("[abc]", settings);
  EXPECT_EQ(Rects(head), "(0,0,10,20)(10,0,20,20)(0,28,10,48)");
  EXPECT_EQ(head.elements[0].value, 2);
  // A break inside a group that does not start the line moves it too.
  settings.width = 0;
  settings.wrap = false;
  EXPECT_EQ(Rects(Layout("a[b|c]", settings)), "(0,0,10,20)(0,28,10,48)(0,56,10,76)");
}

TEST(LineLayoutTest, UnbalancedRubyIsAnInternalError) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  for (const char* text : {"[a[b]]", "a]"}) {
    boxes.Clear();
    EXPECT_THROW(Layout(text, Box(0)), CException_Abort) << text;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
    ResetErrorReportsForTest();
  }
}

TEST(LineLayoutTest, HugeSettingsSaturate) {
  CLayoutSettings settings = Box(0);
  settings.lineSpace = 2147483647;
  settings.indentAll = 2147483647;
  settings.charSpace = 2147483647;
  const Laid laid = Layout("ab|c", settings);
  EXPECT_EQ(laid.lines.size(), 2u);
}

}  // namespace
