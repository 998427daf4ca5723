// The balloon size that fits a text, and the names of rim effects and text timings.
#include "02-base/text/ScriptLexer.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/BalloonSizeRule.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

class BalloonSizeRuleTest : public TextTest {
 protected:
  static CBalloonFit Fit(const char* shape, std::int32_t tw, std::int32_t th, std::int32_t version = 700) {
    CBalloonSizeInput input;
    input.shape = BalloonShapeFromName(shape);
    input.scriptVersion = version;
    input.autoWidth = true;
    input.autoHeight = true;
    return FitBalloonToText(input, tw, th, GetBalloonPaddings());
  }
  static std::vector<std::int32_t> AsList(const CBalloonFit& f) { return {f.width, f.height, f.textX, f.textY}; }
};

TEST_F(BalloonSizeRuleTest, EachClassGrowsTheTextItsOwnWay) {
  const struct {
    const char* shape;
    std::int32_t tw, th;
    std::vector<std::int32_t> fit;  // width, height, textX, textY
  } cases[] = {
      {"Rectangle", 100, 40, {184, 124, 42, 42}},  // Box: +32, then room for the tail
      {"Ellipse", 200, 100, {334, 192, 67, 46}},   // Round: x sqrt 2; the height comes back from the halved inset
      {"Star", 100, 40, {282, 198, 91, 79}},       // Star: +64 first
      {"Punch", 100, 40, {226, 142, 63, 51}},      // Punch: +24 first
      {"None", 100, 40, {100, 40, 0, 0}},          // None: the text itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsList(Fit(c.shape, c.tw, c.th)), c.fit) << c.shape;
  }
  // FatStar is Round for version-100 scripts and Star later.
  EXPECT_EQ(AsList(Fit("FatStar", 100, 40, 100)), AsList(Fit("Ellipse", 100, 40)));
  EXPECT_EQ(AsList(Fit("FatStar", 100, 40, 700)), AsList(Fit("Star", 100, 40)));
  ExpectFatal([] { Fit("NoSuchShape", 10, 10); }, {"Internal Error"});
}

TEST_F(BalloonSizeRuleTest, PaddingsAndFixedSizes) {
  const std::string paddings = "\"Rectangle, None\", 3, 5, 7, 11";
  CScriptLexer lexer(paddings, true);
  GetBalloonPaddings().Parse(lexer);
  // Shape padding (left 3, right 5, top 7, bottom 11) on top of the class inset, own padding outside both.
  CBalloonSizeInput input;
  input.shape = BalloonShapeFromName("Rectangle");
  input.scriptVersion = 700;
  input.autoWidth = true;
  input.autoHeight = true;
  input.padLeft = 1;
  input.padRight = 2;
  input.padTop = 4;
  input.padBottom = 8;
  CBalloonFit fit = FitBalloonToText(input, 100, 40, GetBalloonPaddings());
  EXPECT_EQ(AsList(fit), (std::vector<std::int32_t>{1 + 2 + 45 + 47 + 100, 4 + 8 + 49 + 53 + 40, 1 + 45, 4 + 49}));
  // None: exactly the text plus the paddings.
  input.shape = BalloonShapeFromName("None");
  EXPECT_EQ(AsList(FitBalloonToText(input, 100, 40, GetBalloonPaddings())),
            (std::vector<std::int32_t>{1 + 2 + 3 + 5 + 100, 4 + 8 + 7 + 11 + 40, 1 + 3, 4 + 7}));
  // A fixed size keeps its size and centres the text, halves truncated separately.
  input.autoWidth = false;
  input.autoHeight = false;
  input.fixedWidth = 301;
  input.fixedHeight = 99;
  EXPECT_EQ(AsList(FitBalloonToText(input, 101, 40, GetBalloonPaddings())),
            (std::vector<std::int32_t>{301, 99, 150 - 50, 49 - 20}));
  // Huge texts saturate instead of wrapping.
  EXPECT_EQ(Fit("Rectangle", 2147483600, 10).width, 2147483647);
}

TEST_F(BalloonSizeRuleTest, EffectAndTimingNames) {
  EXPECT_EQ(BalloonEffectFromName("None"), kBalloonEffectNone);
  EXPECT_EQ(BalloonEffectFromName("Vivide"), kBalloonEffectVivide);
  EXPECT_EQ(BalloonEffectFromName("Fade"), kBalloonEffectFade);
  EXPECT_EQ(BalloonEffectFromName("Shadow"), kBalloonEffectShadow);
  EXPECT_EQ(BalloonEffectFromName("Vivid"), 0);
  EXPECT_EQ(BalloonEffectFromName("fade"), 0);
  EXPECT_EQ(BalloonTextTimingFromName("Before"), kBalloonTextBefore);
  EXPECT_EQ(BalloonTextTimingFromName("After"), kBalloonTextAfter);
  EXPECT_EQ(BalloonTextTimingFromName("None"), kBalloonTextNone);
  EXPECT_EQ(BalloonTextTimingFromName(""), 0);
}

}  // namespace
