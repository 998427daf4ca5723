/*
 * Checks how command arguments are stored, checked by type or parsed into points, and which error
 * box each refusal shows. Most tests pass a call to Outcome, which runs it and returns the first
 * box, so one comparison covers the title, the file id and the line. A value known at compile time
 * goes through StoreNamedArg, and one known only at run time has its static type checked instead.
 * Name checks and point readers are called directly, without a compiler.
 */
#include <functional>

#include "05-script/CScriptCommand.h"
#include "05-script/CScriptVector.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/CompilerTestSupport.h"

namespace {

// Compared letter for letter with the title on the box, so the spelling has to stay as it is.
constexpr const char* kSintaxTitle = "Sintax Error";
constexpr const char* kInternalTitle = "Internal Error";

class NamedArgsTest : public CompilerTest {
 protected:
  // The (title, file id, line) of the one box a failing call shows; an empty title when it passes.
  Box Outcome(const std::function<void()>& call) {
    // Drops the boxes of earlier calls; otherwise front() would return an old one.
    boxes_.Clear();
    // An abort is the expected end of a refused call, so it is swallowed and the box tells the
    // result. Any other exception passes through and fails the test.
    try {
      call();
    } catch (const CException_Abort&) {
    }
    const std::vector<Box> boxes = Recorded();
    return boxes.empty() ? Box{"", 0, 0} : boxes.front();
  }
  Box Sintax(int fileId, int line) { return {kSintaxTitle, fileId, line}; }

  // The last argument is the language level; a test that depends on an older one builds its own
  // compiler.
  CScriptCompiler compiler_{nullptr, nullptr, nullptr, 700};
};

// The code decides how the destination pointer is written, so the two must agree: float for Float
// and Percent, std::int32_t for Int, std::string for String and a CScriptValue for Any.
TEST_F(NamedArgsTest, StoresConvertNothingBetweenKinds) {
  float f = 0;
  std::int32_t i = 0;
  std::string s;
  // An int given to a float argument is refused: handlers that take any number read a value of code 9.
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeIntValue(3), NamedArgCode::Float, &f); }), Sintax(20555, 944));
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeFloatValue(1.5), NamedArgCode::Int, &i); }), Sintax(20555, 938));
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeIntValue(1), NamedArgCode::String, &s); }), Sintax(20555, 962));
  // The null destination is never written, because this code refuses every value given to it here.
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeIntValue(1), NamedArgCode::Refused, nullptr); }),
            Sintax(20555, 1126));
  // 42 stands for a code outside the known ones, which has a refusal of its own.
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeIntValue(1), static_cast<NamedArgCode>(42), &i); }),
            Sintax(20555, 1130));
  compiler_.StoreNamedArg(MakePercentValue(50), NamedArgCode::Percent, &f);
  // Percentages keep their written number: 50% is stored as 50, not as 0.5.
  EXPECT_EQ(f, 50.0f);
  compiler_.StoreNamedArg(MakeFloatValue(0.1), NamedArgCode::Float, &f);
  // The script value is a double and the target a float, so the expected 0.1 must be narrowed the
  // same way to compare equal.
  EXPECT_EQ(f, static_cast<float>(0.1));
  CScriptValue any;
  compiler_.StoreNamedArg(MakeColorValue(0xFF102030u), NamedArgCode::Any, &any);
  EXPECT_EQ(any.GetColor(), 0xFF102030u);
}

// Strings with a fixed set of names become something else when stored: an easing name a function
// pointer, a sampling or blend name a number. Names must match exactly, so "linear" and "Bilinear"
// are refused.
TEST_F(NamedArgsTest, NamedStringsAreCheckedAndMapped) {
  std::string s;
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeStringValue("a,b"), NamedArgCode::NodeName, &s); }),
            Sintax(20561, 45));
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeStringValue("SE01"), NamedArgCode::Channel, &s); }),
            Sintax(20561, 195));
  EasingCurve curve = nullptr;
  compiler_.StoreNamedArg(MakeStringValue("DecAcc3"), NamedArgCode::Easing, &curve);
  EXPECT_EQ(curve, &easing::DecAcc3);
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeStringValue("linear"), NamedArgCode::Easing, &curve); }),
            Sintax(20555, 1063));
  // Starts at 9 so that the 1 expected below can come only from the store.
  std::uint8_t sampling = 9;
  compiler_.StoreNamedArg(MakeStringValue("BieLinear"), NamedArgCode::Sampling, &sampling);
  EXPECT_EQ(sampling, 1);
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeStringValue("Bilinear"), NamedArgCode::Sampling, &sampling); }),
            Sintax(20555, 1105));
  std::int32_t blend = 0;
  // An unknown blend name shows an internal error, unlike the unknown easing and sampling names
  // above.
  EXPECT_EQ(Outcome([&] { compiler_.StoreNamedArg(MakeStringValue("Glow"), NamedArgCode::Blend, &blend); }),
            (Box{kInternalTitle, 20555, 1078}));
  // The older language has the older forms of Dodge, Burn and Difference.
  for (const auto& [level, expected] : {std::pair{500, 12}, std::pair{499, 13}}) {
    // Levels 499 and 500 lie on either side of the change, so "Dodge" must give 13 for the first
    // and 12 for the second.
    CScriptCompiler compiler(nullptr, nullptr, nullptr, level);
    compiler.StoreNamedArg(MakeStringValue("Dodge"), NamedArgCode::Blend, &blend);
    EXPECT_EQ(blend, expected) << level;
  }
}

// A deferred argument has no value yet, so its static type alone is held against the code. The
// rules match those for values, such as no int for a float, but the refusals come from other
// lines: 842 here, 944 when storing.
TEST_F(NamedArgsTest, DeferredArgumentsAreCheckedByTheirStaticType) {
  EXPECT_NO_THROW(CScriptCompiler::CheckNamedArgType(CScriptType(kKindString), NamedArgCode::Targets));
  EXPECT_NO_THROW(CScriptCompiler::CheckNamedArgType(CScriptType(kKindDecor), NamedArgCode::Targets));
  EXPECT_NO_THROW(CScriptCompiler::CheckNamedArgType(CScriptType(kKindMap), NamedArgCode::Any));
  EXPECT_EQ(Outcome([] { CScriptCompiler::CheckNamedArgType(CScriptType(kKindInt), NamedArgCode::Float); }),
            Sintax(20555, 842));
  // Targets accepts a string or a decor, as the two calls above show, and refuses an int.
  EXPECT_EQ(Outcome([] { CScriptCompiler::CheckNamedArgType(CScriptType(kKindInt), NamedArgCode::Targets); }),
            Sintax(20555, 873));
  EXPECT_EQ(Outcome([] { CScriptCompiler::CheckNamedArgType(CScriptType(kKindString), NamedArgCode::Refused); }),
            Sintax(20555, 916));
}

// Both base instructions add to the same command, and what the statement gives itself wins.
// WaitDecor() therefore lists "bg" with 3 for Zoom, while WaitDecor(action = "Move") keeps its own
// action, listed as 2, and takes only the "bg".
TEST_F(NamedArgsTest, ConstantArgumentsAreFoldedAndBaseInstructionsFillGaps) {
  const std::string listing = Listing(
      "#base_instruction WaitDecor(action = \"Zoom\")\n"
      "#base_instruction WaitDecor(to = \"bg\")\n"
      "int $t;\n"
      "motion m() { WaitDecor(); WaitDecor(action = \"Move\"); Wait(time = 100 * 2); Wait(time = $t); }\n");
  EXPECT_NE(listing.find("30003 24 - \"bg\" 3\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("30003 24 - \"bg\" 2\n"), std::string::npos) << listing;
  // 100 * 2 is folded to 200 first, so the argument counts as a constant and the command is
  // compiled at once.
  EXPECT_NE(listing.find("30006 24 - time=200 decor=- sound=-\n"), std::string::npos) << listing;
  // The command with a variable argument is deferred: its handler only checks it.
  EXPECT_NE(listing.find("30000 25 - @Wait(time=$t)\n"), std::string::npos) << listing;
  // Guards against compiling the deferred Wait with a zero in place of $t.
  EXPECT_EQ(listing.find("30006 24 - time=0"), std::string::npos) << listing;
}

struct CheckCase {
  // Takes the text alone, so checks that also need a language level are wrapped in the functions
  // below.
  void (*check)(std::string_view);
  const char* text;
  int line;  // 0: passes
};

// Levels 599 and 600 sit on the two sides of a rule change: "BGM/grp" is refused at the first and
// accepted at the second.
void Channel599(std::string_view text) { CheckChannelTargets(text, 599); }
void Channel600(std::string_view text) { CheckChannelTargets(text, 600); }
void ChannelName(std::string_view text) { CheckChannelName(text, 700); }

// Each bad text breaks one rule, and its line tells which. An empty string is no node name but is
// a valid target list. The byte 0x82 begins a two-byte character, so it fails alone and passes
// with 0xA0 after it. A channel number may be 0 but not start with a zero: "SE0" passes, "SE01"
// does not.
TEST_F(NamedArgsTest, NameChecksFindTheFirstOffendingByte) {
  const CheckCase cases[] = {
      {CheckNodeName, "bg/a_1.x", 0},   {CheckNodeName, "", 21},          {CheckNodeName, "a\x82", 34},
      {CheckNodeName, "a,b", 45},       {CheckNodeName, "a*", 49},        {CheckNodeName, "a b", 53},
      {CheckNodeName, "a\tb", 57},      {CheckNodeName, "a\nb", 61},      {CheckNodeName, "a;b", 65},
      {CheckNodeName, "\x82\xa0/x", 0}, {CheckNodeTargets, "", 0},        {CheckNodeTargets, "*, ../a/b,c", 0},
      {CheckNodeTargets, "a b", 102},   {CheckNodeTargets, "a;b", 114},   {CheckThreadName, "load_1", 0},
      {CheckThreadName, "a*", 317},     {CheckThreadTargets, "*,a_*", 0}, {CheckThreadTargets, "a/b", 383},
      {ChannelName, "BGM12", 0},        {ChannelName, "SE0", 0},          {ChannelName, "SE01", 195},
      {ChannelName, "VOICE", 195},      {ChannelName, "SE 1", 124},       {ChannelName, "Music1", 190},
      {ChannelName, "grp/Sub_1", 0},    {ChannelName, "grp/a;b", 177},    {Channel599, "BGM*, SE", 0},
      {Channel599, "BGM/grp", 278},     {Channel600, "BGM/grp", 0},       {Channel599, "SE 1", 257},
      {Channel599, "Music", 272},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(Outcome([&] { c.check(c.text); }), (c.line == 0 ? Box{"", 0, 0} : Sintax(20561, c.line))) << c.text;
  }
}

// Builds a vector of int vectors, the other form in which points can be given. Lengths are not
// checked, so a test can pass a short pair such as {3}.
CScriptValue IntPairs(std::initializer_list<std::vector<int>> pairs) {
  const CScriptType pairType = CScriptType::MakeContainer(kKindVector, kKindInt);
  CScriptVector outer(pairType);
  for (const std::vector<int>& pair : pairs) {
    // The braces matter: with round brackets the line would declare a function instead of a
    // vector.
    CScriptVector inner{CScriptType(kKindInt)};
    for (int value : pair) {
      inner.PushBack(MakeIntValue(value));
    }
    CScriptValue element;
    element.SetVector(CScriptType(kKindInt), inner);
    outer.PushBack(element);
  }
  CScriptValue value;
  value.SetVector(pairType, outer);
  return value;
}

// Each curve has its own count rule. The Bezier text passes with an anchor, two control points and
// an anchor; Hermite points come in twos, so four pass and three fail; a B-spline needs at least
// two.
TEST_F(NamedArgsTest, PointReadersKeepTheCountRules) {
  const std::vector<CPoint2i> bezier = ReadBezierPoints(MakeStringValue("(0, 0) {10, -5} {20, 5} (30, 0)"));
  ASSERT_EQ(bezier.size(), 4u);
  EXPECT_EQ(bezier[1].y, -5);
  EXPECT_EQ(bezier[3].x, 30);
  // An anchor, one control point and an anchor stop after the control point: two points.
  EXPECT_EQ(Outcome([] { ReadBezierPoints(MakeStringValue("(0, 0) {1, 1} (2, 2)")); }), Sintax(20561, 614));
  // Without the comma the pair itself cannot be read, which is reported at another line than a
  // wrong count.
  EXPECT_EQ(Outcome([] { ReadBezierPoints(MakeStringValue("(0 0)")); }), Sintax(20561, 662));
  EXPECT_EQ(ReadHermitePoints(MakeStringValue("(0, 0) {1, 0} (5, 5) {0, 1}")).size(), 4u);
  EXPECT_EQ(Outcome([] { ReadHermitePoints(MakeStringValue("(0, 0) {1, 0} (5, 5)")); }), Sintax(20561, 627));
  EXPECT_EQ(Outcome([] { ReadBSplinePoints(MakeStringValue("(0, 0)")); }), Sintax(20561, 640));
  // An int is neither text nor a vector of points, and that shows an internal error instead of a
  // syntax error.
  EXPECT_EQ(Outcome([] { ReadBSplinePoints(MakeIntValue(1)); }), (Box{kInternalTitle, 20561, 638}));
  EXPECT_EQ(ReadBSplinePoints(IntPairs({{1, 2}, {3, 4}})).size(), 2u);
  // The outer count of two would do, but the second pair has one number.
  EXPECT_EQ(Outcome([] { ReadBSplinePoints(IntPairs({{1, 2}, {3}})); }), Sintax(20561, 782));
  // Two numbers are each used twice, so "3, 4" gives 3, 3, 4, 4; four are taken as they stand, and
  // three are refused.
  EXPECT_EQ(ReadNumberPairs("3, 4"), (std::array<std::int32_t, 4>{3, 3, 4, 4}));
  EXPECT_EQ(ReadNumberPairs("1, 2, 3, 4"), (std::array<std::int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(Outcome([] { ReadNumberPairs("1, 2, 3"); }), Sintax(20561, 877));
  // Starts as true so that the false below proves the reader wrote it. The flag is what tells
  // "Invalid" from a real 0, since both return 0.
  bool present = true;
  EXPECT_EQ(ReadIntOrInvalid(MakeStringValue("Invalid"), present), 0);
  EXPECT_FALSE(present);
  EXPECT_EQ(Outcome([&] { ReadIntOrInvalid(MakeStringValue("None"), present); }), Sintax(20561, 911));
}

}  // namespace
