/*
 * Runs short script texts through the expression compiler and evaluator and compares results,
 * exceptions and error boxes with fixed expectations. Most checks pass text to Run, which gives
 * back the value or the failure as a string; others compile once with Compile and evaluate the
 * expression against env_, so that exact values, exceptions or repeated evaluation can be checked.
 * Variables declared in scope_ are what the scripts read as $name, and boxes_ collects the error
 * boxes. The last test calls the markup escaping directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "01-platform/Clock.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRandom.h"
#include "05-script/BuiltinFunctions.h"
#include "05-script/MarkupEscape.h"
#include "ExprTestSupport.h"

namespace {

// GoogleTest builds a fresh fixture for each test, so declared variables do not carry over; the
// random generator lives outside it, so a test that needs a known sequence seeds it first.
class BuiltinFunctionsTest : public ExprTest {};

// Formats an expected double the way results are formatted, so a case can be given by its formula
// instead of by its printed digits.
std::string FloatText(double x) { return MakeFloatValue(x).ToDebugString(); }

TEST_F(BuiltinFunctionsTest, Examples) {
  scope_.Declare("gray", MakeColorValue(0xFF808080u));
  // The less obvious rows: round takes halves upwards, so 2.5 gives 3 but -2.5 gives -2, and it
  // keeps the low 32 bits, so 2^32 + 5 gives 5. Colour components are shifted into place unmasked:
  // a green of 256 is 256 << 8 = 0x10000, the lowest bit of red, hence RGBA(1,0,0,255). Replace
  // scans from the left without overlaps, so "aaa" with "aa" to "b" gives "ba", and an empty
  // search text changes nothing.
  const std::pair<std::string, std::string> cases[] = {
      // Arithmetic.
      {"sign(0)", "1"},
      {"sign(-5)", "-1"},
      {"fsign(0.0)", "1.0"},
      {"fsign(-0.5)", "-1.0"},
      {"fsign(sqrt(-1.0))", "1.0"},
      {"round(2.5)", "3"},
      {"round(-2.5)", "-2"},
      {"round(-0.5)", "0"},
      {"round(pow(2.0, 32.0) + 5.0)", "5"},
      {"round(pow(10.0, 30.0))", "0"},
      {"round(sqrt(-1.0))", "0"},
      {"mod(-7, 3)", "-1"},
      {"mod(7, -3)", "1"},
      {"mod(-2147483647 - 1, -1)", "0"},
      {"mod(1, 0)", "run error"},
      {"abs(-5)", "5"},
      {"abs(-2147483647 - 1)", "-2147483648"},
      {"fabs(-2.5)", "2.5"},
      {"fmod(7.5, 2.0)", "1.5"},
      {"floor(-1.5)", "-2.0"},
      {"ceil(1.25)", "2.0"},
      {"hypot(3.0, 4.0)", "5.0"},
      {"pow(2.0, 10.0)", "1024.0"},
      {"pi()", FloatText(3.141592653589793)},
      {"atan(1.0)", FloatText(std::atan2(1.0, 1.0))},
      {"atan2(1.0, 0.0)", FloatText(std::atan2(1.0, 0.0))},
      {"degree(pi())", FloatText(3.141592653589793 * 57.29577951308232)},
      {"radian(90.0)", FloatText(90.0 * 0.017453292519943295)},
      {"log10(1000.0)", "3.0"},
      // Random numbers at the edges.
      {"random(0)", "0"},
      {"rand_range(5, 5)", "5"},
      {"random(-1)", "run error"},
      {"rand_range(5, 4)", "run error"},
      {"rand_range(-2147483647 - 1, 2147483647)", "run error"},
      // Kinds and conversions.
      {"IsInt(3)", "true"},
      {"IsInt(3.0)", "false"},
      {"IsFloat(3.0)", "true"},
      {"IsPercent(5%)", "true"},
      {"IsString(\"a\")", "true"},
      {"IsColor(red)", "true"},
      {"IsBool(red)", "false"},
      {"IsCommand(@Go())", "true"},
      {"Int(2.9)", "2"},
      {"Int(-2.9)", "-2"},
      {"Int(150%)", "1"},
      {"Float(25%)", "0.25"},
      {"Percent(0.5)", "50.0%"},
      {"Bool(0.0)", "false"},
      {"String(12)", "\"12\""},
      {"String({\"ab\"})", "\"vector<string>{\"ab\"}\""},
      {"Color(red)", "RGBA(255,0,0,255)"},
      {"Command(@Go(a = 1))", "@Go(a=1)"},
      {"Bool(\"a\")", "run error"},
      {"Color(1)", "run error"},
      {"Text(\"a.b\")", "\"a&.b\""},
      {"Text(1.5)", "\"1&.5\""},
      // Colours, combined without masking.
      {"RGB(255, 0, 0)", "RGBA(255,0,0,255)"},
      {"RGB(511, 0, 0)", "RGBA(255,0,0,255)"},
      {"RGB(0, 256, 0)", "RGBA(1,0,0,255)"},
      {"RGBA(255, 255, 255, 0)", "RGBA(255,255,255,0)"},
      {"RGBA(0, 0, 0, 511)", "RGBA(0,0,0,255)"},
      {"ColorAlpha(RGB(1, 2, 3))", "255"},
      {"ColorRed(#ff8000)", "255"},
      {"ColorGreen(#ff8000)", "128"},
      {"ColorBlue(#ff8040)", "64"},
      {"HSB(0, 0, 200)", "RGBA(200,200,200,255)"},
      {"HSB(300, 0, 200)", "RGBA(200,200,200,255)"},
      {"HSB(0, 255, 255)", "RGBA(255,0,0,255)"},
      {"HSB(85, 255, 255)", "RGBA(1,255,0,255)"},
      {"HSB(256, 255, 255)", "RGBA(0,0,0,255)"},
      {"HSBA(-1, 255, 255, 128)", "RGBA(0,0,0,128)"},
      {"ColorHue(red)", "0"},
      {"ColorHue(blue)", "170"},
      {"ColorSaturation(red)", "255"},
      {"ColorBrightness($gray)", "128"},
      // Strings.
      {"Replace(\"aaa\", \"aa\", \"b\")", "\"ba\""},
      {"Replace(\"aaa\", \"\", \"b\")", "\"aaa\""},
      {"Replace(\"a\", \"aa\", \"b\")", "\"a\""},
      {"Replace(\"\", \"a\", \"b\")", "\"\""},
      // Wrong arguments are refused when compiled.
      {"sin(1)", "type error"},
      {"sin(\"a\")", "type error"},
      {"sin()", "type error"},
      {"RGB(1, 2)", "type error"},
      {"RGB(1, 2, 3.0)", "type error"},
      {"IsInt()", "type error"},
      {"pi(1.0)", "type error"},
      {"sin(0.0)", "0.0"},
  };
  for (const auto& [text, result] : cases) {
    EXPECT_EQ(Run(text), result) << text;
  }
  // Run errors and type errors from the table must not have opened a box either.
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// Strings a script makes, joined, replaced or converted, grow to at most kMaxScriptStringBytes: one byte more ends the
// script in the "Script Error" box before the longer string is made. A string the script was given longer than
// that (a literal, a saved value) passes through every operation that makes nothing longer than what it was made
// from.
TEST_F(BuiltinFunctionsTest, StringsAScriptMakesStopAtTheirBound) {
  // The cases that expect exactly kMaxScriptStringBytes from two halves rely on the bound being
  // even; halfAndOne then takes the sum one byte past it.
  const std::size_t half = kMaxScriptStringBytes / 2;
  scope_.Declare("half", MakeStringValue(std::string(half, 'a')));
  scope_.Declare("halfAndOne", MakeStringValue(std::string(half + 1, 'a')));
  // Escaping doubles each comma, so half + 1 marks would become the bound plus 2 bytes, although
  // the input itself is well below it.
  scope_.Declare("marks", MakeStringValue(std::string(half + 1, ',')));
  // 1.1 MiB of "ab" pairs, as a literal gives it.
  std::string pairs;
  // 11/20 of the bound in two-byte pairs makes a string about 1.1 times the bound. It is too long
  // to be made by a script, yet half of it, as left by replacing "ab" with "x", fits again.
  for (std::size_t i = 0; i < kMaxScriptStringBytes * 11 / 20; ++i) {
    pairs += "ab";
  }
  const std::size_t big = pairs.size();
  scope_.Declare("big", MakeStringValue(pairs));
  scope_.Declare("empty", MakeStringValue(std::string()));
  const struct {
    const char* text;
    std::size_t length;  // of the result; 0: refused
  } cases[] = {
      {"String($big)", big},
      {"Text($big)", big},  // no mark to escape
      {"Replace($big, \"b\", \"c\")", big},
      {"Replace($big, \"ab\", \"ba\")", big},
      {"Replace($big, \"ab\", \"x\")", big / 2},
      {"Replace($big, \"b\", \"bb\")", 0},
      {"Replace(\"x\", \"x\", $big)", big},
      {"Replace(\"xx\", \"x\", $big)", 0},
      {"$big + \"\"", big},
      {"$empty + $big", big},
      {"String($big + $empty)", big},
      {"$big + \"x\"", 0},
      {"\"x\" + $big", 0},
      {"$big + $big", 0},
      {"String(Replace($big, \"a\", \"\"))", big / 2},
      {"$half + $half", kMaxScriptStringBytes},
      {"$half + $halfAndOne", 0},
      {"$half + $half + \"x\"", 0},
      {"Replace($half, \"a\", \"aa\")", kMaxScriptStringBytes},
      {"Replace($halfAndOne, \"a\", \"aa\")", 0},
      {"Replace(\"xx\", \"x\", $half)", kMaxScriptStringBytes},
      {"Replace(\"xx\", \"x\", $halfAndOne)", 0},
      {"Text($half + $half)", kMaxScriptStringBytes},
      {"Text($marks)", 0},  // every mark gets its "&"
      {"String($half + $half)", kMaxScriptStringBytes},
  };
  for (const auto& c : cases) {
    // The checks below want either no box or exactly one, so boxes of an earlier refused case must
    // not remain.
    boxes_.Clear();
    ResetErrorReportsForTest();
    const CScriptExpr expression = Compile(c.text);
    ASSERT_FALSE(expression.IsEmpty()) << c.text;
    if (c.length != 0) {
      EXPECT_EQ(expression.EvaluateValue(env_).GetString().size(), c.length) << c.text;
      EXPECT_TRUE(boxes_.Boxes().empty()) << c.text;
      continue;
    }
    EXPECT_THROW(expression.EvaluateValue(env_), CException_Abort) << c.text;
    EXPECT_EQ(BoxLines(), (std::vector<std::pair<int, int>>{{20738, 1540}})) << c.text;
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].title, "Script Error");
  }
}

TEST_F(BuiltinFunctionsTest, ComponentsFarOutsideTheirRangeStillGiveAColour) {
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit in 32 bits.
  // Only the absence of a run error is checked, not the resulting colour.
  EXPECT_NE(Run("HSB(1, 2147483647, -2147483647 - 1)"), "run error");
  EXPECT_NE(Run("HSBA(255, -2147483647 - 1, 2147483647, 1)"), "run error");
}

TEST_F(BuiltinFunctionsTest, RandomNumbersFollowTheSharedGenerator) {
  EXPECT_EQ(Run("srand(12345)"), "?");
  EXPECT_TRUE(IsBuiltinRandomSeeded());
  CRandom reference;
  reference.Seed(12345);
  // Compiled once and evaluated five times: each evaluation must draw a new number, so the call
  // may not be folded into a constant.
  const CScriptExpr rand = Compile("rand()");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rand.EvaluateValue(env_).GetInt(), reference.Next());
  }
  // The same seed gives the same sequence again; frand is r / 2147483647.
  Run("srand(12345)");
  reference.Seed(12345);
  // EXPECT_EQ compares doubles exactly, so the expectation multiplies by the reciprocal; a
  // division could round differently. From here to the rand_range(10, 4) check, each call must
  // draw exactly one number to stay in step with the reference.
  EXPECT_EQ(Compile("frand()").EvaluateValue(env_).GetFloat(), reference.Next() * 4.656612875245797e-10);
  EXPECT_EQ(Compile("random(9)").EvaluateValue(env_).GetInt(), reference.Next() % 10);
  // The span is last - first + 1, here 4 - 10 + 1 = -5. The remainder keeps the sign of the drawn
  // number, so a non-negative draw gives 10 to 14. With (5, 4) the span is 0, which is the run
  // error in the Examples table.
  EXPECT_EQ(Compile("rand_range(10, 4)").EvaluateValue(env_).GetInt(), 10 + reference.Next() % -5);
  for (int i = 0; i < 100; ++i) {
    const std::int32_t r = Compile("rand_range(-3, 3)").EvaluateValue(env_).GetInt();
    EXPECT_TRUE(r >= -3 && r <= 3) << r;
    const double f = Compile("frand()").EvaluateValue(env_).GetFloat();
    EXPECT_TRUE(f >= 0.0 && f <= 1.0) << f;
  }
}

TEST_F(BuiltinFunctionsTest, TheTable) {
  const CBuiltinFunctionTable& table = GetBuiltinFunctionTable();
  EXPECT_EQ(table.size(), 67u);
  for (const auto& [name, function] : table) {
    // rand and frand advance the shared generator but still count as free of side effects; a new
    // function that reports side effects has to be added here, and the size above adjusted.
    const bool side = name == "srand" || name == "randomize" || name == "Operate";
    EXPECT_EQ(function->HasSideEffects(), side) << name;
  }
  EXPECT_EQ(FindBuiltinFunction("Rand"), nullptr);
  // The kind of the result depends on text known only at evaluation, so the signature can promise
  // no more than a variant.
  EXPECT_EQ(FindBuiltinFunction("Operate")->Signature(std::vector<CScriptType>{CScriptType(kKindString)}).GetKind(),
            kKindVariant);
  EXPECT_THROW(FindBuiltinFunction("abs")->Signature(std::vector<CScriptType>{CScriptType(kKindFloat)}),
               CException_Operate);
}

TEST_F(BuiltinFunctionsTest, TheClockAndTheCalendar) {
  // These values depend on when the test runs, so only their ranges can be checked. Second 60
  // leaves room for a leap second, and year day 365 is the last day of a leap year counted from 0.
  const std::pair<const char*, std::pair<int, int>> ranges[] = {
      {"GetTime_Year()", {2000, 9999}}, {"GetTime_Month()", {1, 12}},    {"GetTime_Day()", {1, 31}},
      {"GetTime_Hour()", {0, 23}},      {"GetTime_Minute()", {0, 59}},   {"GetTime_Second()", {0, 60}},
      {"GetTime_WeekDay()", {0, 6}},    {"GetTime_YearDay()", {0, 365}},
  };
  for (const auto& [text, range] : ranges) {
    const std::int32_t value = Compile(text).EvaluateValue(env_).GetInt();
    EXPECT_TRUE(value >= range.first && value <= range.second) << text << " " << value;
  }
  platform::ManualClock clock(123456);
  platform::IClockSource* previous = platform::SetClockSource(&clock);
  EXPECT_EQ(Run("GetCPUTime()"), "123456");
  // The manual clock is a local object, so the previous source has to be back before the test
  // returns. The check above is an EXPECT, not an ASSERT, so a mismatch does not skip this line.
  platform::SetClockSource(previous);
}

TEST_F(BuiltinFunctionsTest, OperateEvaluatesTextInTheCallersEnvironment) {
  scope_.Declare("n", MakeIntValue(5));
  scope_.Declare("text", MakeStringValue("$n * 2"));
  EXPECT_EQ(Run("Operate(\"1 + 2\")"), "3");
  EXPECT_EQ(Run("Operate($text)"), "10");
  // An assignment yields the assigned value and writes through to the caller's variable, which is
  // why the later read of $n gives 9 and the sum 10.
  EXPECT_EQ(Run("Operate(\"$n = 9\")"), "9");
  EXPECT_EQ(scope_.ValueOf("n").GetInt(), 9);
  EXPECT_EQ(Run("Int(Operate(\"$n\")) + 1"), "10");
  EXPECT_TRUE(boxes_.Boxes().empty());

  // Text that does not compile ends in the internal error, after the syntax error's own report if it had one.
  const CScriptExpr operate = Compile("Operate($text)");
  // The expression compiled above is kept while its variable changes: Operate compiles the current
  // text at each evaluation, so every new declaration tests another text.
  scope_.Declare("text", MakeStringValue("1 +"));
  EXPECT_EQ(AbortBoxes([&] { operate.EvaluateValue(env_); }),
            (std::vector<Box>{{"Sintax Error", 20570, 352}, {"Internal Error", 20676, 1268}}));
  // This text is well formed but mixes an int with a float, so there is no syntax box, only the
  // internal error.
  scope_.Declare("text", MakeStringValue("1 + 1.0"));
  ExpectInternalError([&] { operate.EvaluateValue(env_); }, 20676, 1268);
  scope_.Declare("text", MakeStringValue("1 2"));
  ExpectInternalError([&] { operate.EvaluateValue(env_); }, 20676, 1268);
  scope_.Declare("text", MakeStringValue(""));
  EXPECT_EQ(AbortBoxes([&] { operate.EvaluateValue(env_); }), (std::vector<Box>{{"Sintax Error", 20674, 47}}));
  // The function is declared to return an int but yields an empty value, so the text compiles and
  // the failure comes from its evaluation, reported at a different place (1271 instead of 1268).
  scope_.functions["nothing"] = {CScriptType(kKindInt), false, [](const auto&) { return CScriptValue(); }};
  scope_.Declare("text", MakeStringValue("nothing()"));
  ExpectInternalError([&] { operate.EvaluateValue(env_); }, 20676, 1271);
}

TEST_F(BuiltinFunctionsTest, OperateCannotRecurseWithoutBound) {
  // Each level evaluates the text again; the nesting bound ends it with the operate error.
  scope_.Declare("self", MakeStringValue("Int(Operate($self))"));
  EXPECT_EQ(Run("Operate($self)"), "run error");
  // Deep trees reach the bound on their combined depth sooner.
  std::string deep = "Operate($deep)";
  // Wraps the recursive call in 200 Int conversions, so each round of Operate adds some 200 levels
  // of expression depth instead of one or two.
  for (int i = 0; i < 200; ++i) {
    deep = "Int(" + deep + ")";
  }
  scope_.Declare("deep", MakeStringValue(deep));
  EXPECT_EQ(Run("Operate($deep)"), "run error");
  // The bounds are released again as the calls return.
  EXPECT_EQ(Run("Operate(\"Operate(\\\"7\\\")\")"), "7");
}

// The text is read as Shift_JIS, not byte by byte: 0x5C is a backslash on its own and gets a mark,
// but as the second byte of a character a mark before it would split that character.
TEST(MarkupEscapeTest, PunctuationGetsAnAmpersand) {
  EXPECT_EQ(EscapeMarkupPunctuation("a.b"), "a&.b");
  EXPECT_EQ(EscapeMarkupPunctuation("[x]{y}~"), "&[x&]&{y&}&~");
  EXPECT_EQ(EscapeMarkupPunctuation("a b1"), "a b1");
  // A two-byte character is copied whole, its trail byte 0x5C included; so is a lead byte at the very end.
  EXPECT_EQ(EscapeMarkupPunctuation(Sjis("ソ!")), Sjis("ソ") + "&!");
  EXPECT_EQ(EscapeMarkupPunctuation("\\\x83"), "&\\\x83");
  // Half-width katakana are not punctuation.
  EXPECT_EQ(EscapeMarkupPunctuation("\xB1"), "\xB1");
}

}  // namespace
