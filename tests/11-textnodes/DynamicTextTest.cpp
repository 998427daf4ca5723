// The dynamic text on the box font: blocks laid out in turn with catch-up waits, click waits and "Next", type-out,
// the line-head rules, back-log mark-up and its round trip, carets, outlines, glyph hits, the TextAdd and TextClear
// actions.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/Transform2D.h"
#include "05-script/CScriptCommand.h"
#include "05-script/StandInContext.h"
#include "06-text/layout/LineLayout.h"
#include "06-text/markup/DynamicMarkupParser.h"
#include "10-action/TextActions.h"
#include "11-textnodes/CDynamicText.h"
#include "tests/06-text/GoldenPicture.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// An owner that records what message texts tell it.
class MessageHost : public standin::Context {
 public:
  // Flattens one entry into "name:markup", taking just the first name; front() on an empty vector
  // is undefined, so the text must pass at least one name, even an empty one. The suffix " (same)"
  // records the sameName flag, so one string comparison checks all three.
  void AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                       const std::vector<std::string>& /*voices*/, bool /*bracket*/, bool sameName) override {
    entries.push_back(names.front() + ":" + markup + (sameName ? " (same)" : ""));
  }
  // Recorded as "x,y,count". For "ab" that is "16,8,2": two 8-pixel glyphs end at x 16, y 8 is
  // half the 16-pixel line, and two characters belong to the block.
  void SetMessageEndPoint(CNodeBase* /*node*/, CScriptPoint point, std::int32_t count) override {
    endPoints.push_back(std::to_string(point.x) + "," + std::to_string(point.y) + "," + std::to_string(count));
  }
  // Counted rather than flagged, so that a test can tell the registration made by the first Update
  // from a repeated one.
  void RegisterMessageText(CNodeBase* /*node*/) override { ++registered; }

  std::vector<std::string> entries;
  std::vector<std::string> endPoints;
  int registered = 0;
};

// Tests build a node with Make and drive it by hand: Update takes milliseconds, so every expected
// time follows from the 100 ms interval and no real clock is involved.
class DynamicTextTest : public BoxFontTextTest {
 protected:
  // 16-pixel glyphs (one-byte 8 wide, two-byte 16 wide) typed at 100 ms each without effect.
  std::unique_ptr<CDynamicText> Make(std::int32_t width = 0) {
    auto node = std::make_unique<CDynamicText>(0, width, 0);
    CDynamicText::Settings& s = node->GetSettings();
    s.baseStyle.size = 16;
    s.baseStyle.interval = 100;
    s.baseStyle.speed = 0;
    // With width 0 wrapping is off, so a text from a plain Make() changes lines just at <BR>. A
    // test that needs an edge passes the width, such as 48 for three two-byte characters.
    s.layout.wrap = width > 0;
    // The node gets a plain pointer to the fixture's member. That works because the node is a
    // local of the test body and is destroyed before the fixture.
    node->SetOwner(&host_);
    return node;
  }

  // Each line's characters, lines joined by "|".
  static std::string LineTexts(const CDynamicText& node) {
    std::string out;
    for (const CLineRecord& line : node.GetLines()) {
      // The separator depends on text collected so far, so leading lines without characters leave
      // no trace in the result; lines "ab" and "c" give "ab|c".
      out += out.empty() ? "" : "|";
      // A line covers the half-open range from first to end. Block marks, styles, waits and ruby
      // marks lie in the same element list and are passed over here.
      for (std::size_t i = line.first; i < line.end; ++i) {
        if (node.GetElements()[i].kind == TextElementKind::kChar) {
          out += node.GetElements()[i].text;
        }
      }
    }
    return out;
  }

  // Gives the first match as an index into the whole element list, marks included, so the first
  // character of a text need not be at 0. The result is -1 if the character is absent; callers
  // that index with it must ask for one that was added.
  static std::int32_t IndexOf(const CDynamicText& node, const std::string& character) {
    const auto& elements = node.GetElements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].kind == TextElementKind::kChar && elements[i].text == character) {
        return static_cast<std::int32_t>(i);
      }
    }
    return -1;
  }

  // The text typed out and drawn with its children on the background, compared with its golden picture.
  static void ExpectTypedOutPicture(CDynamicText& node, const std::string& text, int width, int height,
                                    std::uint32_t background, const char* golden) {
    // The node must be reset and started before the text is added, so that the block begins
    // typing; TypeOut then completes it without any Update, which keeps the picture independent of
    // time.
    node.Reset();
    node.Start();
    node.AddText(text, "");
    node.Request(CScriptCommand("TypeOut"));
    CPixelBuffer target;
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on, so
    // nothing after a call should rely on the picture having been drawn.
    ASSERT_EQ(target.CreateFilled(width, height, background), 0);
    // Draw includes the children, which is how the ruby nodes get into the picture; DrawSelf would
    // leave them out.
    node.Draw(target, CTransform2D{}, target.GetBounds(), kDrawKindKernels);
    ExpectGoldenPicture(target, golden);
  }

  MessageHost host_;
};

// Follows two blocks by their times: "ab" types from 0 to 200 ms, 1000 ms pass idle, then "cd"
// types from 1200 to 1400 ms on the same line.
TEST_F(DynamicTextTest, BlocksContinueTheLineAndCatchUpAfterIdleTime) {
  auto node = Make();
  node->Reset();
  node->AddText("", "hero");
  EXPECT_TRUE(node->GetElements().empty());  // not even the block marks
  node->Start();
  node->AddText("ab", "hero");
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTyping);
  EXPECT_EQ(host_.registered, 0);
  // An update of no length is enough to register the text with its owner; adding the block alone
  // did not do it.
  node->Update(0);
  EXPECT_EQ(host_.registered, 1);
  // Stops one millisecond short of the 200 ms that two characters need, so the next update of 1 ms
  // pins the exact moment at which the block is logged and its end point reported.
  node->Update(199);
  EXPECT_TRUE(host_.endPoints.empty());
  node->Update(1);
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTypedOut);
  EXPECT_EQ(host_.entries, (std::vector<std::string>{"hero:ab"}));
  EXPECT_EQ(host_.endPoints, (std::vector<std::string>{"16,8,2"}));

  // Long after: the second block starts typing now, on the same line.
  node->Update(1000);
  node->AddText("cd", "hero");
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTyping);
  // 200 ms for the first block, 1000 ms idle and 200 ms for the second. Without the catch-up the
  // total would be 400, already past, and "cd" would appear at once.
  EXPECT_EQ(node->GetTotalTypingTime(), 1400);
  CRect c;
  ASSERT_EQ(node->GetElementRect(IndexOf(*node, "c"), &c), 0);
  // "a" and "b" take 0 to 16, so "c" starts at 16 on the same top edge.
  EXPECT_EQ(c, (CRect{16, 0, 24, 16}));
  node->Update(199);
  EXPECT_EQ(host_.endPoints.size(), 1u);
  node->Update(1);
  EXPECT_EQ(host_.entries, (std::vector<std::string>{"hero:ab", "hero:cd (same)"}));
  // The position runs on along the line to 4 * 8 = 32, while the count is that of the second
  // block, not the four characters of the whole text.
  EXPECT_EQ(host_.endPoints.back(), "32,8,2");
  EXPECT_EQ(node->GetLineCount(), 1);
  EXPECT_EQ(node->GetAccumulatedSource(), "abcd");
  EXPECT_EQ(node->GetCharacterCount(), 4);
}

// Adding text before Start leaves the node erased, and time passing in that state is not counted.
TEST_F(DynamicTextTest, NodeNotShownKeepsItsTextUntilEntered) {
  auto node = Make();
  node->Reset();
  node->AddText("ab", "");
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kErased);
  node->Update(1000);
  node->Start();  // the enter notification starts typing from the beginning
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTyping);
  EXPECT_EQ(node->GetElapsed(), 0);
  // Both characters are still to come, 2 * 100 ms; the 1000 ms before Start took nothing off.
  EXPECT_EQ(node->GetRestActionTime(1), 200u);
}

// Checks that a click wait stretches the timeline by the time it was held, and that a "Next" given
// while typing is remembered for the wait ahead.
TEST_F(DynamicTextTest, ClickWaitsHoldTypingUntilNext) {
  auto node = Make();
  node->Reset();
  node->Start();
  node->AddText("a<W>b<W>c", "");
  node->Update(100);
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kWaiting);
  // Waiting time still adds up: the clock goes from 100 to 600 ms although no character appears.
  node->Update(500);
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kWaiting);
  node->Request(CScriptCommand("Next"));
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTyping);
  // Held 500 ms: b starts at 600; a "Next" before the second wait releases it in advance.
  node->Update(50);
  node->Request(CScriptCommand("Next"));
  // This reaches 700 ms, the end of "b" and the place of the second wait. The state stays kTyping
  // because the earlier "Next" has released that wait, and "c" follows at once.
  node->Update(50);
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTyping);
  // 100 for "a", 500 held, 100 for "b" and 100 for "c". The second wait adds nothing, as it was
  // released beforehand.
  EXPECT_EQ(node->GetTotalTypingTime(), 800);
  node->Update(100);
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTypedOut);
}

// A waiting text has no new characters, yet it must go on repainting until the effects of those
// shown are over, or they would freeze halfway.
TEST_F(DynamicTextTest, AWaitingTextRepaintsWhileItsGlyphsStillRunTheirEffects) {
  // "a" reaches the wait at 100 ms; its effect runs 200 ms (and a shake after it for "Bang").
  for (const std::int32_t effect : {3, 4, 5}) {
    auto node = Make();
    node->GetSettings().baseStyle.effect = effect;
    node->GetSettings().baseStyle.speed = 200;
    node->Reset();
    node->Start();
    node->AddText("a<W>b", "");
    node->Update(100);
    ASSERT_EQ(node->GetTypingState(), CDynamicText::kWaiting) << effect;
    // The first step lands inside the 200 ms effect, the second far beyond its end. The step that
    // passes the end must still repaint, since the last picture drawn showed an unfinished glyph.
    for (const std::uint32_t step : {50u, 2000u}) {
      // Cleared before each step so that IsChanged tells what this one update did, not what an
      // earlier one left behind.
      node->ClearDirty();
      node->Update(step);
      EXPECT_TRUE(node->IsChanged()) << effect << " after " << step;
    }
    // Once every effect has run out the waiting text stands still.
    node->ClearDirty();
    node->Update(16);
    EXPECT_FALSE(node->IsChanged()) << effect;
    EXPECT_EQ(node->GetTypingState(), CDynamicText::kWaiting) << effect;
  }
}

// TypeOut goes past the click wait too: the drawn rectangle spans both glyphs, 0 to 16, although
// "b" stands behind <W>.
TEST_F(DynamicTextTest, TypeOutShowsEverythingOnce) {
  auto node = Make();
  node->Reset();
  node->Start();
  node->AddText("a<W>b", "");
  node->Request(CScriptCommand("TypeOut"));
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kTypedOut);
  // Kept to show that a second TypeOut on a finished text leaves the clock where it is.
  const std::int64_t elapsed = node->GetElapsed();
  node->Request(CScriptCommand("TypeOut"));
  EXPECT_EQ(node->GetElapsed(), elapsed);
  CRect drawn;
  node->GetDrawRect(&drawn);
  EXPECT_EQ(drawn, (CRect{0, 0, 16, 16}));
  node->Request(CScriptCommand("Erase"));
  node->GetDrawRect(&drawn);
  EXPECT_TRUE(drawn.IsEmpty());
}

// The last character starts at 100 ms, and the total is the later of its interval's end and its
// effect's end.
TEST_F(DynamicTextTest, EffectTailsLengthenTheTotalTypingTime) {
  const struct {
    std::int32_t effect;
    std::int32_t speed;
    std::int64_t total;
  } cases[] = {{1, 0, 200}, {1, 200, 300}, {3, 200, 550}, {6, 50, 200}};
  for (const auto& c : cases) {
    auto node = Make();
    node->GetSettings().baseStyle.effect = c.effect;
    node->GetSettings().baseStyle.speed = c.speed;
    node->Reset();
    node->Start();
    node->AddText("ab", "");
    EXPECT_EQ(node->GetTotalTypingTime(), c.total) << c.effect << " " << c.speed;
  }
  // "Shutter" at its start has no width: the glyph is not visible yet.
  auto node = Make();
  node->GetSettings().baseStyle.effect = 6;
  node->GetSettings().baseStyle.speed = 100;
  node->Reset();
  node->Start();
  node->AddText("a", "");
  CRect drawn;
  node->GetDrawRect(&drawn);
  // The bound of 1 allows for a rectangle rounded out to a whole pixel; a fully shown "a" would be
  // 8 wide.
  EXPECT_LE(drawn.right - drawn.left, 1);
}

// Every case uses a box of 48, three characters of 16, so the fourth is the first to overflow.
// What happens to it depends on the mode and on which set holds it.
TEST_F(DynamicTextTest, LineHeadRules) {
  const std::string kClose = Sjis("」");
  const std::string kComma = Sjis("、");
  const std::string kStop = Sjis("。");
  // Evicting takes "う" along so that "」" does not head the line. If the third character is "、",
  // itself forbidden, taking it would only put another forbidden one at the head, so the line
  // breaks plainly. In the last case "」" ends exactly at 48, which is no overflow.
  const struct {
    const char* name;
    std::int32_t mode;
    std::string forbidHead;
    std::string forbidHang;
    std::string text;
    std::string lines;
  } cases[] = {
      {"evict carries the character before", kForbidHeadEvict, kClose, "", Sjis("あいう」"), Sjis("あい|う」")},
      {"evict gives up at a forbidden one", kForbidHeadEvict, kClose + kComma, "", Sjis("あい、」"), Sjis("あい、|」")},
      {"hang stays past the edge", kForbidHeadHang, kClose, "", Sjis("あいう」え"), Sjis("あいう」|え")},
      {"one hanging stop, the next wraps", kForbidHeadHang, "", kStop, Sjis("あいう。。"), Sjis("あいう。|。")},
      {"a fit at the edge stays", kForbidHeadEvict, kClose, "", Sjis("あい」"), Sjis("あい」")},
  };
  for (const auto& c : cases) {
    auto node = Make(48);
    CLayoutSettings& layout = node->GetSettings().layout;
    layout.forbidHeadMode = c.mode;
    // The sets hold whole characters, so the string is cut into pairs of bytes; each character
    // listed must be a two-byte one. Testing i + 1 against the size makes an empty string insert
    // nothing.
    for (std::size_t i = 0; i + 1 < c.forbidHead.size(); i += 2) {
      layout.forbidHead.insert(c.forbidHead.substr(i, 2));
    }
    for (std::size_t i = 0; i + 1 < c.forbidHang.size(); i += 2) {
      layout.forbidHang.insert(c.forbidHang.substr(i, 2));
    }
    node->Reset();
    // Lines are built as the text is added, so they can be read without Start or any update.
    node->AddText(c.text, "");
    EXPECT_EQ(LineTexts(*node), c.lines) << c.name;
  }
}

TEST_F(DynamicTextTest, EvictionWalksIntoRubyGroups) {
  // "」" overflows a box of three characters right after a ruby group. With ruby_break the walk goes into the group
  // and the ruby keeps only the base glyphs left on the line; without it the group moves whole, or not at all.
  const struct {
    const char* name;
    bool rubyBreak;
    std::int32_t forbidHeadMax;
    std::string text;
    std::string lines;
    // The expected value of the ruby's opening element: how many base glyphs the ruby still covers
    // after the break. Splitting "漢字" leaves 1 of 2; a group that moves or stays whole keeps its
    // count.
    std::int32_t baseCount;
  } cases[] = {
      {"break splits the group", true, 1, Sjis("あ<RUBY text='かんじ'>漢字</RUBY>」"), Sjis("あ漢|字」"), 1},
      {"break moves the whole base", true, 1, Sjis("あい<RUBY text='か'>漢</RUBY>」"), Sjis("あい|漢」"), 1},
      {"break inside an open group", true, 1, Sjis("あい<RUBY text='かな'>う」</RUBY>"), Sjis("あい|う」"), 2},
      {"whole group moves", false, 2, Sjis("あ<RUBY text='かんじ'>漢字</RUBY>」"), Sjis("あ|漢字」"), 2},
      {"group over the limit stays", false, 1, Sjis("あ<RUBY text='かんじ'>漢字</RUBY>」"), Sjis("あ漢字|」"), 2},
  };
  for (const auto& c : cases) {
    auto node = Make(48);
    CLayoutSettings& layout = node->GetSettings().layout;
    layout.forbidHeadMode = kForbidHeadEvict;
    layout.forbidHead.insert(Sjis("」"));
    // Without ruby_break the group counts by its base glyphs: "漢字" needs 2, so a limit of 2 lets
    // it move and a limit of 1 leaves it, with "」" heading the next line.
    layout.forbidHeadMax = c.forbidHeadMax;
    layout.rubyBreak = c.rubyBreak;
    node->Reset();
    node->AddText(c.text, "");
    EXPECT_EQ(LineTexts(*node), c.lines) << c.name;
    const auto& elements = node->GetElements();
    const auto open = std::find_if(elements.begin(), elements.end(),
                                   [](const CTextElement& e) { return e.kind == TextElementKind::kRubyOpen; });
    // Must stop the test if no group was found, because the next check reads through the iterator.
    ASSERT_NE(open, elements.end()) << c.name;
    EXPECT_EQ(open->value, c.baseCount) << c.name;
    // Taking a line back and laying it out again must still leave the group with its ruby child.
    EXPECT_NE(node->FindByPath("RUBY000"), nullptr) << c.name;
  }
}

// The picture counterpart of the split group above: the ruby has to stand over the one base glyph
// left on the first line, which element counts alone cannot show.
TEST_F(DynamicTextTest, EvictedRubyPicture) {
  auto node = Make(48);
  CLayoutSettings& layout = node->GetSettings().layout;
  layout.forbidHeadMode = kForbidHeadEvict;
  layout.forbidHead.insert(Sjis("」"));
  layout.rubyBreak = true;
  node->GetSettings().glyphMode = 1;
  node->GetSettings().rubyTiming = 1;
  node->SetPosition(8, 12);
  ExpectTypedOutPicture(*node, Sjis("あ<RUBY text='かんじ'>漢字</RUBY>」"), 64, 64, 0xFFFFFFFFu, "EvictedRuby");
}

TEST_F(DynamicTextTest, ShadowAndRimTakeNoRoomOnTheLine) {
  // Ten characters of 16 with a shadow and a rim fill a box of 160: the pen advances by the character alone, and
  // each glyph's cell starts a pixel before its place (the rim) and reaches two past it (rim and shadow).
  auto node = Make(160);
  node->GetSettings().baseStyle.shadow = 0xFF0000FFu;
  node->GetSettings().baseStyle.rim = 0xFFFF0000u;
  // Hits go by the glyph's cell here, so a point in the shadow's margin counts whatever its pixel
  // holds.
  node->SetHitMode(CNodeBase::kHitRect);
  node->Reset();
  node->Start();
  node->AddText(Sjis("あいうえおかきくけこ"), "");
  EXPECT_EQ(LineTexts(*node), Sjis("あいうえおかきくけこ"));
  const std::int32_t last = IndexOf(*node, Sjis("こ"));
  CRect rect;
  ASSERT_EQ(node->GetElementRect(last, &rect), 0);
  // The tenth character starts at 9 * 16 = 144 and ends on the box's edge. Had the rim or shadow
  // widened the advance, it would have wrapped.
  EXPECT_EQ(rect, (CRect{144, 0, 160, 16}));
  const CTextElement& glyph = node->GetElements()[static_cast<std::size_t>(last)];
  EXPECT_EQ(glyph.glyphRect, (CRect{143, -1, 162, 18}));
  ASSERT_NE(glyph.glyph, nullptr);
  // One pixel of rim before, 16 of character and two after: the same 19 as 162 - 143.
  EXPECT_EQ(glyph.glyph->GetWidth(), 19);
  node->Request(CScriptCommand("TypeOut"));
  CRect drawn;
  node->GetDrawRect(&drawn);
  EXPECT_EQ(drawn, (CRect{-1, -1, 162, 18}));
  // The point lies outside the character's own rectangle, which ends at 160 and 16, but inside its
  // cell. The two fraction outputs may be null when just the index is wanted.
  EXPECT_EQ(node->GlyphAtPoint(false, 161.5, 17.5, nullptr, nullptr, CTransform2D{}), last);  // its shadow
  double x = 0.0;
  double y = 0.0;
  node->GetEndPoint(&x, &y);
  // The end point follows the pen, 10 * 16, and leaves out the two pixels by which the drawn
  // rectangle passes it.
  EXPECT_EQ(x, 160.0);
}

// Puts rim, shadow and outline on the same glyphs, so the picture fixes their order and their
// overlap between neighbours.
TEST_F(DynamicTextTest, ShadowAndRimPicture) {
  auto node = Make();
  CDynamicText::Settings& s = node->GetSettings();
  s.baseStyle.color = 0xFFFFFFFFu;
  s.baseStyle.shadow = 0xFF0000FFu;
  s.baseStyle.rim = 0xFFFF0000u;
  s.outlineColor = 0xFF00C000u;
  s.outlineThickness = 2;
  s.glyphMode = 3;
  node->SetPosition(4, 4);
  ExpectTypedOutPicture(*node, Sjis("あいう"), 64, 28, 0xFF404040u, "ShadowAndRim");
}

TEST_F(DynamicTextTest, EvictionAcrossBlocksAndAlignment) {
  // The second block overflows the line the first left open: the open line is taken back and evicts.
  auto node = Make(48);
  node->GetSettings().layout.forbidHeadMode = kForbidHeadEvict;
  node->GetSettings().layout.forbidHead.insert(Sjis("」"));
  node->GetSettings().layout.lineAlignH = 4;  // Right
  node->Reset();
  // Fills the box exactly. The line stays open, since a later block may continue it.
  node->AddText(Sjis("あいう"), "");
  node->AddText(Sjis("」"), "");
  EXPECT_EQ(LineTexts(*node), Sjis("あい|う」"));
  CRect rect;
  ASSERT_EQ(node->GetElementRect(IndexOf(*node, Sjis("う")), &rect), 0);
  // The line holds "う」", 32 wide, so right alignment moves it by 48 - 32 = 16. Its top is 24: a
  // 16-pixel line and 8 of line space.
  EXPECT_EQ(rect, (CRect{16, 24, 32, 40}));  // the second line, moved right against the box
  double x = 0.0;
  double y = 0.0;
  node->GetEndPoint(&x, &y);
  // Right alignment puts the end at the box's edge, and y is the middle of the second line, 24 +
  // 8.
  EXPECT_EQ(x, 48.0);
  EXPECT_EQ(y, 32.0);
}

TEST_F(DynamicTextTest, BackLogMarkupRoundTrip) {
  auto node = Make();
  node->Reset();
  // Mixes an escaped "<", a ruby in its short form, a line break and a trailing space, each of
  // which the writer must treat in its own way.
  node->AddText(Sjis("A&<b,(漢字/かんじ)<BR>c "), "");
  const CMarkupWriteOptions options{true, true, false};
  const std::string markup = node->SerializeRange(0, options);
  // The short ruby form comes back as a RUBY tag, while the escape is written again so that "<" is
  // not read as a tag.
  EXPECT_EQ(markup, Sjis("A&<b<RUBY text='かんじ'>漢字</RUBY><BR>c "));
  auto again = Make();
  again->Reset();
  again->AddText(markup, "");
  // Reading the written mark-up and writing it once more must change nothing, or a back log would
  // drift each time it is stored and read.
  EXPECT_EQ(again->SerializeRange(0, options), markup);
  // Without line breaks and spaces.
  EXPECT_EQ(node->SerializeRange(0, {false, false, false}), Sjis("A&<b<RUBY text='かんじ'>漢字</RUBY>c"));
}

// A caret is an element index and a side. Inside a line it steps from one element's front to the
// next one's; the side behind an element is used at the line's end.
TEST_F(DynamicTextTest, CaretsWalkPlacedElementsByLine) {
  auto node = Make();
  node->Reset();
  node->AddText("ab<BR>c", "");
  node->Start();
  const std::int32_t a = IndexOf(*node, "a");
  const std::int32_t b = IndexOf(*node, "b");
  const std::int32_t c = IndexOf(*node, "c");
  using Caret = CDynamicText::Caret;
  // The caret comes in by value and CaretNext moves that copy, so each expectation starts from its
  // own position and their order does not matter.
  const auto next = [&](Caret caret) {
    node->CaretNext(caret);
    return std::make_pair(caret.index, caret.after);
  };
  const auto prev = [&](Caret caret) {
    node->CaretPrev(caret);
    return std::make_pair(caret.index, caret.after);
  };
  EXPECT_EQ(next({a, false}), std::make_pair(b, false));
  EXPECT_EQ(next({b, false}), std::make_pair(b, true));  // the line end
  EXPECT_EQ(next({b, true}), std::make_pair(c, false));
  EXPECT_EQ(next({c, true}), std::make_pair(c, true));  // no next line
  EXPECT_EQ(prev({c, false}), std::make_pair(b, true));
  EXPECT_EQ(prev({b, true}), std::make_pair(b, false));
  EXPECT_EQ(prev({a, false}), std::make_pair(a, false));     // the first line keeps it
  EXPECT_EQ(next({9999, false}), std::make_pair(a, false));  // in no line: index -1 of the first line
  // Steps over the line break between "b" and "c", which has no place of its own. An index past
  // the end starts from the last element, and -1 means nothing is placed before.
  EXPECT_EQ(node->FindPrevPlaced(c), b);
  EXPECT_EQ(node->FindPrevPlaced(a), -1);
  EXPECT_EQ(node->FindPrevPlaced(9999), c);
  EXPECT_EQ(node->GetElementRect(0, nullptr), -1);  // a block mark
  EXPECT_EQ(node->GetLineCount(), 2);
  EXPECT_EQ(node->GetFirstLineExtent(), 16);
  // The second line covers y 24 to 40, so 30 falls in it, while 20 lies in the gap from 16 to 24.
  EXPECT_EQ(node->LineAtPoint(4.0, 30.0, CTransform2D{}), 1);
  EXPECT_EQ(node->LineAtPoint(4.0, 20.0, CTransform2D{}), -1);  // the line space
}

TEST_F(DynamicTextTest, OutlinesStayBelowFullOpacity) {
  const struct {
    std::uint32_t colour;
    std::int32_t thickness;
    bool outline;
  } cases[] = {{0xFF0000FFu, 2, true}, {0x00FFFFFFu, 2, false}, {0xFFFFFFFFu, 0, false}};
  // An outline needs both a colour with some alpha and a thickness above 0; each of the last two
  // cases lacks one of them and must leave the pointer null.
  for (const auto& c : cases) {
    auto node = Make();
    node->GetSettings().outlineColor = c.colour;
    node->GetSettings().outlineThickness = c.thickness;
    node->Reset();
    node->AddText("A", "");
    const CTextElement& glyph = node->GetElements()[static_cast<std::size_t>(IndexOf(*node, "A"))];
    ASSERT_NE(glyph.glyph, nullptr);
    ASSERT_EQ(glyph.outline != nullptr, c.outline) << c.colour;
    if (!c.outline) {
      continue;
    }
    // Two pixels of outline on each side of an 8 by 16 glyph.
    EXPECT_EQ(glyph.outline->GetWidth(), 8 + 4);
    EXPECT_EQ(glyph.outline->GetHeight(), 16 + 4);
    int most = 0;
    for (int y = 0; y < glyph.outline->GetHeight(); ++y) {
      for (int x = 0; x < glyph.outline->GetWidth(); ++x) {
        // The top byte of a pixel is its alpha; the greatest one over the whole image is what the
        // limit applies to.
        most = std::max(most, static_cast<int>(glyph.outline->Row(y)[x] >> 24));
      }
    }
    EXPECT_GT(most, 0);
    // The colour asked for is fully opaque, yet the strongest outline pixel may not exceed 192 of
    // 255.
    EXPECT_LE(most, 192);
    node->Request(CScriptCommand("TypeOut"));
    CRect drawn;
    node->GetDrawRect(&drawn);
    EXPECT_EQ(drawn, (CRect{-2, -2, 10, 18}));
  }
}

TEST_F(DynamicTextTest, DrawsOutlinesUnderGlyphs) {
  auto node = Make();
  node->GetSettings().baseStyle.color = 0xFFFFFFFFu;
  // Blue under a white glyph on black keeps the layers apart by channel: red can come from the
  // glyph alone, and blue without red is outline left uncovered.
  node->GetSettings().outlineColor = 0xFF0000FFu;
  node->GetSettings().outlineThickness = 2;
  node->GetSettings().glyphMode = 3;
  node->Reset();
  node->Start();
  node->AddText("A", "");
  node->Request(CScriptCommand("TypeOut"));
  CPixelBuffer target;
  ASSERT_EQ(target.CreateFilled(40, 40, 0xFF000000u), 0);
  node->SetPosition(10, 10);
  node->DrawSelf(target, CTransform2D{}, target.GetBounds(), kDrawKindKernels);
  int glyph = 0;
  int outline = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t p = target.Row(y)[x];
      glyph += (p & 0xFF0000u) != 0 ? 1 : 0;  // only the white glyph brings red
      outline += (p & 0xFF) != 0 && (p & 0xFF0000u) == 0 ? 1 : 0;
      // The glyph covers 10 to 18 across and 10 to 26 down; two pixels of outline widen that to 8
      // to 20 and 8 to 28.
      if (x < 8 || y < 8 || x >= 20 || y >= 28) {
        EXPECT_EQ(p, 0xFF000000u) << x << "," << y;  // nothing outside the glyph and its outline
      }
    }
  }
  EXPECT_GT(glyph, 0);
  EXPECT_GT(outline, 0);
}

TEST_F(DynamicTextTest, GlyphHitsGiveFractions) {
  auto node = Make();
  node->SetHitMode(CNodeBase::kHitRect);
  node->Reset();
  node->AddText("ab", "");
  node->Start();
  node->Request(CScriptCommand("TypeOut"));
  double fx = 0.0;
  double fy = 0.0;
  EXPECT_EQ(node->GlyphAtPoint(false, 12.0, 4.0, &fx, &fy, CTransform2D{}), IndexOf(*node, "b"));
  // "b" covers x 8 to 16, so 12 is (12 - 8) / 8 = 0.5 of its width, and y 4 is a quarter of its
  // 16-pixel height.
  EXPECT_DOUBLE_EQ(fx, 0.5);
  EXPECT_DOUBLE_EQ(fy, 0.25);
  EXPECT_EQ(node->GlyphAtPoint(false, 20.0, 4.0, &fx, &fy, CTransform2D{}), -1);
  EXPECT_TRUE(node->HitTestSelf(2.0, 2.0, CTransform2D{}, false));
  node->SetHitMode(CNodeBase::kHitNone);
  EXPECT_EQ(node->GlyphAtPoint(true, 12.0, 4.0, &fx, &fy, CTransform2D{}), -1);  // force does not override None
}

// Covers how tags carry over from block to block, how click waits are numbered, which tags are
// refused and how plain text is escaped.
TEST_F(DynamicTextTest, MarkupOfItsOwn) {
  auto node = Make();
  node->Reset();
  node->AddText("<B>a", "");
  node->AddText("b</B>c<W><W>", "");
  const auto& elements = node->GetElements();
  // Styles are elements of their own that hold until the next one, so the style at an index is
  // found by walking up to it and keeping the last. With no style element before it the answer is
  // not bold.
  const auto boldAt = [&](std::int32_t index) {
    const CTextStyle* style = nullptr;
    for (std::int32_t i = 0; i <= index; ++i) {
      if (elements[static_cast<std::size_t>(i)].kind == TextElementKind::kStyle) {
        style = elements[static_cast<std::size_t>(i)].style.get();
      }
    }
    return style != nullptr && style->bold;
  };
  EXPECT_TRUE(boldAt(IndexOf(*node, "b")));  // the tag stays open across blocks
  EXPECT_FALSE(boldAt(IndexOf(*node, "c")));
  std::vector<std::int32_t> numbers;
  for (const CTextElement& e : elements) {
    if (e.kind == TextElementKind::kClickWait) {
      numbers.push_back(e.value);
    }
  }
  // Waits count from 0 in the order they stand, even when nothing is typed between them.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 1}));

  // A tag is refused for an unknown or lower-case name, an attribute it does not take, or a
  // closing form it does not have.
  for (const char* bad : {"<PR>", "<br>", "<W x=1>", "</W>", "<OBJECT src=1>", "<IMG src=\"a.png\" size=1>"}) {
    auto checked = Make();
    ExpectFatal([&] { checked->PrepareParse(nullptr, bad); }, {"Sintax Error"});
  }
  // Each of & , . ( < > gets an "&" before it, so that typed text cannot open a tag or a ruby.
  EXPECT_EQ(EscapeTextForMarkup("a&b,c.d(e<f>g"), "a&&b&,c&.d&(e&<f&>g");
  EXPECT_EQ(EscapeTextForMarkup("\x83\x5C)"), "\x83\x5C)");  // a trail byte is never looked at
}

TEST_F(DynamicTextTest, TextActionsAndClearing) {
  auto node = Make(100);
  node->GetSettings().initialWait = 50;
  node->Reset();
  // The action takes effect as soon as it is added: the count is 2 without any update.
  CTextAddAction add("ab", "hero");
  node->AddAction(&add);
  EXPECT_EQ(node->GetCharacterCount(), 2);
  CTextClearAction clear;
  node->AddAction(&clear);
  EXPECT_EQ(node->GetTypingState(), CDynamicText::kErased);
  ASSERT_EQ(node->GetElements().size(), 1u);  // the initial wait alone
  EXPECT_EQ(node->GetElements()[0].kind, TextElementKind::kWait);

  // The new width of 16 holds two 8-pixel characters, so "c" wraps. Wrapping is on because the
  // node was made with a width.
  node->SetTextWithSize(16, 0);
  node->AddText("abc", "");
  EXPECT_EQ(LineTexts(*node), "ab|c");
}

}  // namespace

// A character drawn the same way shares one glyph image (and outline) with its equals; another colour, size or
// character, or the content set anew, makes its own.
TEST_F(DynamicTextTest, CharactersDrawnAlikeShareTheirGlyphImages) {
  auto node = Make(400);
  node->GetSettings().outlineColor = 0xFF0000FFu;
  node->GetSettings().outlineThickness = 1;
  node->Reset();
  node->AddText("AAB<FONT color=#FF0000FF>A</FONT><FONT size=20>A</FONT>A", "");
  // These point into the node's own element list, so they hold just until its content changes;
  // nothing may read them after SetText below.
  std::vector<const CTextElement*> glyphs;
  for (const CTextElement& element : node->GetElements()) {
    if (element.kind == TextElementKind::kChar) {
      ASSERT_NE(element.glyph, nullptr);
      ASSERT_NE(element.outline, nullptr);
      glyphs.push_back(&element);
    }
  }
  ASSERT_EQ(glyphs.size(), 6u);
  // Compares pointers, not pixels: equal characters must hold the very same image, not two that
  // look alike.
  EXPECT_EQ(glyphs[0]->glyph, glyphs[1]->glyph);
  EXPECT_EQ(glyphs[0]->outline, glyphs[1]->outline);
  // The last "A" follows both closed FONT tags, so it finds the first image again although others
  // were made in between.
  EXPECT_EQ(glyphs[0]->glyph, glyphs[5]->glyph) << "the base style again";
  EXPECT_NE(glyphs[0]->glyph, glyphs[2]->glyph) << "another character";
  EXPECT_NE(glyphs[0]->glyph, glyphs[3]->glyph) << "another colour";
  EXPECT_NE(glyphs[0]->glyph, glyphs[4]->glyph) << "another size";
  EXPECT_NE(glyphs[0]->outline, glyphs[4]->outline);
  // Holding a share keeps the old image alive through SetText. Otherwise its memory could be freed
  // and reused for the new glyph, and the addresses might match although the image is new.
  const std::shared_ptr<const CPixelBuffer> before = glyphs[0]->glyph;
  node->SetText();
  node->AddText("A", "");
  const CTextElement& again = node->GetElements()[static_cast<std::size_t>(IndexOf(*node, "A"))];
  EXPECT_NE(again.glyph, before) << "new content renders its own";
}
