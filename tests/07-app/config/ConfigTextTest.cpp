#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "02-base/text/ScriptLexer.h"
#include "07-app/config/ConfigText.h"

namespace {

TEST(ConfigTextTest, KeysAlignTheirEqualsSignOnTabStops) {
  struct Case {
    std::string key;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"PosX", "PosX\t\t\t= 1\r\n"},
      {"BaseFPS", "BaseFPS\t\t\t= 1\r\n"},
      {"IsUseMMX", "IsUseMMX\t\t= 1\r\n"},
      {"IsSmoothScreen", "IsSmoothScreen\t\t= 1\r\n"},
      {"IsLockWindowSize", "IsLockWindowSize\t= 1\r\n"},
      {"IsCancelScreenSave", "IsCancelScreenSave\t= 1\r\n"},
      {"TwentyThreeCharactersXY", "TwentyThreeCharactersXY\t= 1\r\n"},
      {"TwentyFourCharactersXYZW", "TwentyFourCharactersXYZW= 1\r\n"},
      {"AKeyOfMoreThanTwentyFourBytes", "AKeyOfMoreThanTwentyFourBytes= 1\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    WriteConfigInt(c.key, out, 1);
    EXPECT_EQ(out, c.line) << c.key;
  }
}

TEST(ConfigTextTest, ValuesAreWrittenInTheirFixedForms) {
  std::string out;
  WriteConfigBool("A", out, true);
  WriteConfigBool("B", out, false);
  WriteConfigInt("C", out, -2147483647 - 1);
  WriteConfigFloat("D", out, 1.0f);
  WriteConfigFloat("E", out, 1.0f / 3.0f);
  WriteConfigFloat("F", out, -0.5f);
  WriteConfigFloat("G", out, 10.0f);
  WriteConfigFloat("H", out, 0.005f);  // just below 0.005 as a float
  WriteConfigFloat("I", out, 0.125f);  // exactly half way: to even, as printf does
  WriteConfigFloat("J", out, 0.335f);  // just above half way
  WriteConfigLine("// Group", out);
  WriteConfigLine("", out);
  EXPECT_EQ(out,
            "A\t\t\t= true\r\n"
            "B\t\t\t= false\r\n"
            "C\t\t\t= -2147483648\r\n"
            "D\t\t\t= 1.00\r\n"
            "E\t\t\t= 0.33\r\n"
            "F\t\t\t= -0.50\r\n"
            "G\t\t\t= 10.00\r\n"
            "H\t\t\t= 0.00\r\n"
            "I\t\t\t= 0.12\r\n"
            "J\t\t\t= 0.34\r\n"
            "// Group\r\n"
            "\r\n");
}

// Reads one value with the given reader from the text after "=".
template <typename Reader>
auto ReadValue(const std::string& value, Reader reader) {
  std::string text = value;
  CScriptLexer lexer(text, true);
  return reader(lexer);
}

TEST(ConfigTextTest, IntegerValues) {
  struct Case {
    std::string text;
    int value;
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"60", 60},
      {"-250", -250},
      {"+7", 7},
      {"007", 0},  // a leading zero is not a number
      {"00", 0},
      {"- 5", -5},
      {"true", 0},
      {"12px", 0},
      {"-x", 0},
      {"1.5", 1},
      {"", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},  // saturates
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadValue(c.text, ReadConfigInt), c.value) << c.text;
  }
}

TEST(ConfigTextTest, FloatValues) {
  struct Case {
    std::string text;
    float value;
  };
  const std::vector<Case> cases = {
      {"1.00", 1.0f},  {"0.33", static_cast<float>(0.0 + (3.0 / 10.0 + 3.0 / 100.0))},
      {"-0.5", -0.5f}, {"3", 3.0f},
      {"10.", 0.0f},                    // "." without digits
      {"1.x", 0.0f},   {"07.5", 0.0f},  // the integer part follows the integer rule
      {"0.05", 0.05f}, {".5", 0.0f},
      {"abc", 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadValue(c.text, ReadConfigFloat), c.value) << c.text;
  }
}

TEST(ConfigTextTest, FlagValues) {
  EXPECT_TRUE(ReadValue("true", ReadConfigBool));
  EXPECT_FALSE(ReadValue("TRUE", ReadConfigBool));
  EXPECT_FALSE(ReadValue("false", ReadConfigBool));
  EXPECT_FALSE(ReadValue("1", ReadConfigBool));
  EXPECT_FALSE(ReadValue("", ReadConfigBool));
}

TEST(ConfigTextTest, ClampsKeepValuesInsideTheirRange) {
  float f = -1.0f;
  ClampFloat(f, 0.0f, 1.0f);
  EXPECT_EQ(f, 0.0f);
  f = 2.0f;
  ClampFloat(f, 0.0f, 1.0f);
  EXPECT_EQ(f, 1.0f);
  f = 0.25f;
  ClampFloat(f, 0.0f, 1.0f);
  EXPECT_EQ(f, 0.25f);
  // A script's 0.0/0.0 must not pass through to the timing code.
  f = std::numeric_limits<float>::quiet_NaN();
  ClampFloat(f, 0.5f, 10.0f);
  EXPECT_EQ(f, 0.5f);
}

// Collects the entries a walk meets; keys named "skip" are refused.
std::vector<std::pair<std::string, int>> Walk(const std::string& text) {
  std::vector<std::pair<std::string, int>> seen;
  ReadConfigEntries(text, [&seen](const std::string& key, CScriptLexer& lexer) {
    if (key == "skip") {
      return false;
    }
    seen.emplace_back(key, ReadConfigInt(lexer));
    return true;
  });
  return seen;
}

TEST(ConfigTextTest, EntryWalk) {
  using Entries = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(Walk(""), Entries{});
  EXPECT_EQ(Walk("a = 1\r\nb = 2\r\n"), (Entries{{"a", 1}, {"b", 2}}));
  // Comments of both kinds are blanks.
  EXPECT_EQ(Walk("// head\r\na = 1 /* note */\r\n/* x\r\n y */ b = 2"), (Entries{{"a", 1}, {"b", 2}}));
  // An unknown key skips its whole line, whatever the line holds.
  EXPECT_EQ(Walk("skip = 1 c = 5\r\nb = 2\r\n"), (Entries{{"b", 2}}));
  // A key without "=" ends the walk.
  EXPECT_EQ(Walk("a = 1\r\nb 2\r\nc = 3\r\n"), (Entries{{"a", 1}}));
  // A lone LF ends a line as CR LF does.
  EXPECT_EQ(Walk("// head\na = 1\nskip = 9 x = 9\nb = 2\n"), (Entries{{"a", 1}, {"b", 2}}));
  // An unclosed string as a key ends the walk.
  EXPECT_EQ(Walk("a = 1\r\n\"b = 2\r\n"), (Entries{{"a", 1}}));
}

}  // namespace
