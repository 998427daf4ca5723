// The typing time line (turns, waits, the total with a "Bang" and with speed 0), the glyph effects, and the plan of a
// ruby child: its box before and after version 600 and its "Sync" and "After" timing, on the box font.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "06-text/glyph/GlyphRasterizer.h"
#include "06-text/layout/GlyphEffect.h"
#include "06-text/layout/RubyGroupWalk.h"
#include "06-text/layout/RubyLayout.h"
#include "06-text/layout/TypingTimeline.h"
#include "06-text/markup/MarkupParser.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// The elements of a text typed with the interval, speed and effect.
std::vector<CTextElement> Typed(const std::string& source, std::int32_t interval, std::int32_t speed,
                                std::int32_t effect) {
  CMarkupSettings settings;
  settings.baseStyle.interval = interval;
  settings.baseStyle.speed = speed;
  settings.baseStyle.effect = effect;
  std::vector<CTextElement> elements;
  CMarkupParser(settings, CMarkupRules{}).ParseText(source, true, elements);
  return elements;
}

TEST(TypingTimelineTest, TotalTime) {
  const struct {
    const char* source;
    std::int32_t speed;
    std::int32_t effect;
    float factor;
    std::int64_t total;
  } cases[] = {
      {"abc", 200, 1, 1.0f, 400},   // the last glyph starts at 200 and its effect lasts 200
      {"abc", 200, 3, 1.0f, 650},   // "Bang" shakes 250 ms more
      {"abc", 0, 1, 1.0f, 300},     // speed 0: the sum of the steps
      {"abc", 0, 3, 1.0f, 450},     // the shake counts even without an effect time
      {"abc,", 200, 1, 1.0f, 800},  // the wait outlasts every effect
      {"abc", 200, 1, 2.0f, 800},   // the factor scales every step and effect
      {"", 200, 1, 1.0f, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeTotalTypingTime(Typed(c.source, 100, c.speed, c.effect), CTextStyle{}, c.factor), c.total)
        << c.source << " " << c.speed << " " << c.effect;
  }
}

TEST(TypingTimelineTest, TurnsComeWithTheBudget) {
  // "a,b." : Char a, Wait 500, Char b, Wait 100.
  const std::vector<CTextElement> elements = Typed("a,b.", 100, 0, 1);
  const struct {
    std::int64_t elapsed;
    std::string reached;  // the kinds reached, one letter each
  } cases[] = {
      {0, "SC"},                                    // a at 0 takes its interval: the budget is spent
      {100, "SCW"},   {599, "SCW"}, {600, "SCWC"},  // b at 0 of its own time
      {700, "SCWCW"}, {-1, ""},
  };
  for (const auto& c : cases) {
    CTypingWalk walk(elements, CTextStyle{}, c.elapsed, 1.0f);
    std::string reached;
    while (walk.Next()) {
      reached += "?CSWBIOrRs"[static_cast<int>(walk.GetElement().kind)];
    }
    EXPECT_EQ(reached, c.reached) << c.elapsed;
  }
  CTypingWalk walk(elements, CTextStyle{}, 650, 1.0f);
  std::vector<std::int64_t> times;
  while (walk.Next()) {
    times.push_back(walk.GetTime());
  }
  EXPECT_EQ(times, (std::vector<std::int64_t>{650, 650, 550, 50}));
}

TEST(GlyphEffectTest, StatesAndRestTimes) {
  CGlyphEffectState state;
  EXPECT_FALSE(ComputeGlyphEffect(1, 10, 200, 10, 20, 16, 0, 0, state));  // Normal
  EXPECT_FALSE(ComputeGlyphEffect(5, 0, 0, 10, 20, 16, 0, 0, state));     // speed 0: plain at once
  ASSERT_TRUE(ComputeGlyphEffect(5, 100, 200, 10, 20, 16, 0, 0, state));  // Fade half way
  EXPECT_DOUBLE_EQ(state.opacity, 1.0 - std::cos(0.5 * 3.141592653589793 / 2.0));
  ASSERT_TRUE(ComputeGlyphEffect(3, 0, 200, 10, 20, 16, 0, 0, state));  // Bang starts twice as large
  EXPECT_DOUBLE_EQ(state.scaleX, 2.0);
  ASSERT_TRUE(ComputeGlyphEffect(3, 300, 200, 10, 20, 16, 7, 4, state));  // then shakes by (r mod 5) - 2
  EXPECT_DOUBLE_EQ(state.scaleX, 1.0);
  EXPECT_DOUBLE_EQ(state.dx, 0.0);
  EXPECT_DOUBLE_EQ(state.dy, -2.0);
  EXPECT_FALSE(ComputeGlyphEffect(3, 450, 200, 10, 20, 16, 7, 4, state));
  ASSERT_TRUE(ComputeGlyphEffect(10, 0, 100, 10, 20, 16, 0, 0, state));  // Rise from a glyph height below
  EXPECT_DOUBLE_EQ(state.dy, 20.0);
  ASSERT_TRUE(ComputeGlyphEffect(13, 50, 100, 10, 20, 16, 0, 0, state));  // Splash: a quarter of the size
  EXPECT_DOUBLE_EQ(state.dx, 4.0);
  EXPECT_DOUBLE_EQ(state.dy, -4.0);
  EXPECT_EQ(GlyphEffectRestTime(3, 100, 200), 350);
  EXPECT_EQ(GlyphEffectRestTime(5, 300, 200), 0);
  EXPECT_EQ(GlyphEffectRestTime(1, 0, 200), 0);

  // The matrix scales about the glyph's centre after the offset, then stands at the glyph's top left.
  state = CGlyphEffectState{};
  state.scaleX = state.scaleY = 2.0;
  state.dx = 1.0;
  const CTransform2D matrix = GlyphEffectMatrix(state, 100, 50, 10, 20);
  double x = 5.0;
  double y = 10.0;
  matrix.TransformPoint(x, y);
  EXPECT_DOUBLE_EQ(x, 107.0);
  EXPECT_DOUBLE_EQ(y, 60.0);
}

class RubyPlanTest : public BoxFontTextTest {
 protected:
  // A group over base glyphs of 16 x 16 at y 30 from x 0, typed at 100 ms each.
  static CRubyGroupInfo Group(const std::string& ruby, std::int32_t bases, std::int32_t version) {
    CRubyGroupInfo group;
    group.text = Sjis(ruby);
    group.baseCount = bases;
    group.first = CRect{0, 30, 16, 46};
    group.last = CRect{16 * (bases - 1), 30, 16 * bases, 46};
    group.baseTime = 100 * bases;
    group.baseStyle.interval = 100;
    group.baseStyle.speed = 300;
    group.version = version;
    return group;
  }

  CRubyChildPlan Plan(const CRubyGroupInfo& group) {
    CGlyphRasterizer rasterizer(group.version, true);
    CRubyChildPlan plan;
    EXPECT_TRUE(PlanRubyChild(group, rasterizer, plan));
    return plan;
  }
};

TEST_F(RubyPlanTest, BoxesBeforeAndFromVersion600) {
  const struct {
    const char* ruby;
    std::int32_t bases;
    std::int32_t version;
    CRect box;
  } cases[] = {
      // Three ruby characters (8 x 8 each) over one kanji: as wide as the ruby, centred.
      {"かなだ", 1, 600, {-4, 22, 20, 30}},
      {"かなだ", 1, 599, {-4, 22, 20, 30}},
      // One ruby character over two kanji: centred on their inner edges.
      {"か", 2, 600, {12, 22, 20, 30}},
      // Older scripts: a box of at least ruby_size + span - two shares, centred.
      {"か", 2, 500, {12, 22, 20, 30}},
      // Two over two: the first and last centred over the first and last kanji.
      {"かな", 2, 700, {4, 22, 28, 30}},
      {"かな", 2, 500, {4, 22, 28, 30}},
  };
  for (const auto& c : cases) {
    const CRubyChildPlan plan = Plan(Group(c.ruby, c.bases, c.version));
    EXPECT_EQ((CRect{plan.x, plan.y, plan.x + plan.width, plan.y + plan.height}), c.box) << c.ruby << " " << c.version;
  }
  CRubyGroupInfo offset = Group("か", 1, 700);
  offset.rubyOffset = 3;
  EXPECT_EQ(Plan(offset).y, 19);  // above the base by the offset
  offset.version = 500;
  EXPECT_EQ(Plan(offset).y, 25);  // older scripts move it down by the offset
  CRubyGroupInfo vertical = Group("かな", 1, 700);
  vertical.horizontal = false;
  vertical.rubyOffset = 2;
  const CRubyChildPlan side = Plan(vertical);
  EXPECT_EQ(side.x, 18);  // beside the base: its right edge plus the offset
  EXPECT_EQ(side.width, 8);
  EXPECT_EQ(side.height, 16);
}

TEST_F(RubyPlanTest, Timing) {
  const struct {
    const char* ruby;
    std::int32_t bases;
    std::int32_t timing;
    bool rubyEffect;
    std::int32_t interval;
    std::int32_t initialWait;
  } cases[] = {
      {"かなだ", 1, kRubyTimingSync, true, 33, 0},  // T / 3
      {"かな", 2, kRubyTimingSync, true, 100, 0},   // (T - the base interval) / (nr - 1)
      {"か", 2, kRubyTimingSync, true, 0, 100},     // one ruby character waits T / 2
      {"か", 1, kRubyTimingSync, true, 0, 0},
      {"かな", 2, kRubyTimingAfter, true, 0, 100},  // starts with the last base glyph
      {"かな", 3, kRubyTimingAfter, true, 0, 200},
  };
  for (const auto& c : cases) {
    CRubyGroupInfo group = Group(c.ruby, c.bases, 700);
    group.rubyTiming = c.timing;
    group.rubyEffect = c.rubyEffect;
    const CRubyChildPlan plan = Plan(group);
    EXPECT_EQ(plan.style.interval, c.interval) << c.ruby << " " << c.bases << " " << c.timing;
    EXPECT_EQ(plan.initialWait, c.initialWait) << c.ruby << " " << c.bases << " " << c.timing;
    EXPECT_EQ(plan.style.size, 8);
    EXPECT_EQ(plan.style.face, "G");
  }
  // The ruby types with the base glyphs' effect, or plainly once their effect has ended.
  CRubyGroupInfo fade = Group("か", 1, 700);
  fade.baseStyle.effect = 5;
  EXPECT_EQ(Plan(fade).style.effect, 5);
  EXPECT_EQ(Plan(fade).style.speed, 300);
  fade.rubyEffect = false;
  EXPECT_EQ(Plan(fade).style.effect, 1);
  EXPECT_EQ(Plan(fade).style.speed, 0);
  EXPECT_EQ(Plan(fade).initialWait, 300);
  fade.rubyTiming = kRubyTimingAfter;
  fade.rubyEffect = true;
  EXPECT_EQ(Plan(fade).initialWait, 300);
}

TEST_F(RubyPlanTest, EmptyGroupsAndErrors) {
  CGlyphRasterizer rasterizer(700, true);
  CRubyChildPlan plan;
  EXPECT_FALSE(PlanRubyChild(Group("", 1, 700), rasterizer, plan));
  EXPECT_FALSE(PlanRubyChild(Group("か", 0, 700), rasterizer, plan));
  CRubyGroupInfo small = Group("か", 1, 700);
  small.rubySize = 0;
  ExpectFatal([&] { PlanRubyChild(small, rasterizer, plan); }, {"Internal Error"});
  CRubyGroupInfo timing = Group("か", 1, 700);
  timing.rubyTiming = 3;
  ExpectFatal([&] { PlanRubyChild(timing, rasterizer, plan); }, {"Internal Error"});
}

// Elements as the parsers leave them: "R" opens a ruby over value bases, "c" a character at x, "o" an inline object
// at x, "w" a wait of value ms, "s" a style typing at value ms intervals.
std::vector<CTextElement> RubyElements(const std::vector<std::pair<char, int>>& items) {
  std::vector<CTextElement> out;
  for (const auto& [kind, value] : items) {
    CTextElement& e = out.emplace_back();
    switch (kind) {
      case 'R':
        e.kind = TextElementKind::kRubyOpen;
        e.text = "ruby";
        e.value = value;
        break;
      case 'w':
        e.kind = TextElementKind::kWait;
        e.value = value;
        break;
      case 's':
        e.kind = TextElementKind::kStyle;
        e.style = std::make_unique<CTextStyle>();
        e.style->interval = value;
        break;
      default:
        e.kind = kind == 'o' ? TextElementKind::kObject : TextElementKind::kChar;
        e.rect = CRect{value, 0, value + 10, 10};
        break;
    }
  }
  return out;
}

TEST(RubyGroupWalkTest, GroupsCloseAtTheirLastBaseWithTheirTypingTime) {
  struct Closed {
    std::size_t at;
    std::int32_t firstLeft;
    std::int32_t lastLeft;
    std::int32_t baseTime;
    std::int32_t interval;
  };
  struct Case {
    const char* name;
    bool timed;
    std::vector<std::pair<char, int>> items;
    std::vector<Closed> closed;
  } cases[] = {
      {"two bases, a wait between, a style change",
       true,
       {{'c', 0}, {'R', 2}, {'c', 10}, {'w', 500}, {'s', 30}, {'c', 20}, {'c', 30}},
       {{5, 10, 20, 100 + 500 + 30, 30}}},
      {"a wait before the ruby is not its own", true, {{'w', 400}, {'R', 1}, {'c', 0}}, {{2, 0, 0, 100, 100}}},
      {"inline objects count as bases", true, {{'R', 2}, {'o', 0}, {'c', 10}}, {{2, 0, 10, 200, 100}}},
      {"untimed", false, {{'R', 2}, {'c', 0}, {'w', 500}, {'c', 10}}, {{3, 0, 10, 0, 100}}},
      {"no base never closes", true, {{'R', 0}, {'c', 0}, {'c', 10}}, {}},
      {"a new ruby starts over",
       true,
       {{'R', 3}, {'c', 0}, {'R', 1}, {'c', 10}, {'R', 1}, {'c', 20}},
       {{3, 10, 10, 100, 100}, {5, 20, 20, 100, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CTextElement> elements = RubyElements(c.items);
    CRubyGroupWalk walk(c.timed);
    const CTextStyle base;
    const CTextStyle* style = &base;
    std::vector<Closed> closed;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].kind == TextElementKind::kStyle) {
        style = elements[i].style.get();
      }
      if (walk.Take(elements[i], style)) {
        const CRubyGroupInfo& group = walk.Group();
        EXPECT_EQ(group.text, "ruby");
        closed.push_back({i, group.first.left, group.last.left, group.baseTime, group.baseStyle.interval});
      }
    }
    ASSERT_EQ(closed.size(), c.closed.size());
    for (std::size_t k = 0; k < closed.size(); ++k) {
      EXPECT_EQ(closed[k].at, c.closed[k].at) << k;
      EXPECT_EQ(closed[k].firstLeft, c.closed[k].firstLeft) << k;
      EXPECT_EQ(closed[k].lastLeft, c.closed[k].lastLeft) << k;
      EXPECT_EQ(closed[k].baseTime, c.closed[k].baseTime) << k;
      EXPECT_EQ(closed[k].interval, c.closed[k].interval) << k;
    }
  }
}

}  // namespace
