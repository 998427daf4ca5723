/*
 * Checks the literal parser and the CValueReader built on it, which reads a comma-separated line
 * into typed destinations. Good input is compared by the debug text of the value and by what the
 * lexer yields next, which shows where the parser stopped. Bad input is compared as a list of file
 * id and line pairs, one for each message box, with the place that found the error first and the
 * guards around it after. Accepted texts are also written out as corpus seeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CValueReader.h"
#include "05-script/ScriptLiteral.h"
#include "ScriptTestSupport.h"
#include "support/CorpusSeeds.h"

namespace {

class ScriptLiteralTest : public ScriptBoxTest {
 protected:
  // The debug text of the literal and of the token after it.
  std::string Read(const std::string& text, bool allowCharacter = false, bool allowBare = false) {
    CScriptLexer lexer(text, true);
    const CScriptValue value = ParseScriptLiteral(lexer, allowCharacter, allowBare);
    std::string next;
    // At the end of the text the token is empty and nothing is appended; "5 6" gives "5 | 6"
    // because the 6 is left unread.
    lexer.NextToken(next);
    return value.ToDebugString() + (next.empty() ? "" : " | " + next);
  }

  // Keeps only the file id and line of each box, in the order they were raised; the value Read
  // returns is dropped.
  std::vector<std::pair<int, int>> Failure(const std::string& text, bool allowCharacter = false) {
    std::vector<std::pair<int, int>> lines;
    for (const Box& box : AbortBoxes([&] { Read(text, allowCharacter); })) {
      lines.emplace_back(box.fileId, box.line);
    }
    return lines;
  }
};

TEST_F(ScriptLiteralTest, Forms) {
  // Whole numbers are taken up to 4294967295 and stored in 32 signed bits, so that one reads back
  // as -1. A fraction makes the value a float, which holds 3000000000.5 without wrapping. A
  // percent is a float as well, so 5% prints as 5.0%.
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5"},
      {"5.0", "5.0"},
      {"5%", "5.0%"},
      {"5.5%", "5.5%"},
      {"-5.5", "-5.5"},
      {"-0.5", "-0.5"},
      {"+3", "3"},
      {"0", "0"},
      {"0.05", "0.05"},
      {"-12%", "-12.0%"},
      {"4294967295", "-1"},
      {"-2147483648", "-2147483648"},
      {"3000000000.5", "3000000000.5"},
      {"true", "true"},
      {"false", "false"},
      {"clear", "RGBA(0,0,0,0)"},
      {"red", "RGBA(255,0,0,255)"},
      {"purple", "RGBA(128,0,128,255)"},
      {"#abc", "RGBA(160,176,192,255)"},
      {"#abc8", "RGBA(160,176,192,128)"},
      {"#fff", "RGBA(240,240,240,255)"},
      {"#ff8000", "RGBA(255,128,0,255)"},
      {"#FF800040", "RGBA(255,128,0,64)"},
      {"#123456", "RGBA(18,52,86,255)"},
      {"#00ff00", "RGBA(0,255,0,255)"},
      {"RGB(255, 0, 0)", "RGBA(255,0,0,255)"},
      {"RGBA(1, 2, +3, 4)", "RGBA(1,2,3,4)"},
      {"\"a b\"", "\"a b\""},
      {"@Move(x = 10, y = -2.5)", "@Move(x=10, y=-2.5)"},
      {"@C()", "@C()"},
      {"@C(a = @D(b = \"s\"), a = 1)", "@C(a=@D(b=\"s\"), a=1)"},
      {"5 6", "5 | 6"},
      {"1.5 ;", "1.5 | ;"},
  };
  int seed = 0;
  for (const auto& [text, result] : cases) {
    EXPECT_EQ(Read(text), result) << text;
    // Seeds are numbered in table order, form1, form2 and so on, so a row put in the middle shifts
    // the names of those after it.
    WriteCorpusSeed("ValueReader", "form" + std::to_string(++seed), std::string_view(text));
  }
  // Held in a named variable so that the text outlives the lexer.
  const std::string lexerText = "#abc";
  CScriptLexer lexer(lexerText, true);
  // Each digit of the short form becomes the upper half of its byte with a zero below it: a, b, c
  // give A0, B0, C0, not AA, BB, CC. This is why "#fff" above is 240 and not 255. The alpha byte
  // is on top and is FF when the text gives none.
  EXPECT_EQ(ParseScriptLiteral(lexer, false, false).GetColor(), 0xFFA0B0C0u);
  // Character tokens and bare words only where the caller allows them.
  EXPECT_EQ(Read("'a'", true), "\"a\"");
  EXPECT_EQ(Read("left", false, true), "\"left\"");
  // The permission for bare words is passed down into the arguments of a command.
  EXPECT_EQ(Read("@C(a = left)", false, true), "@C(a=\"left\")");
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ScriptLiteralTest, MalformedLiteralsReportTheirLine) {
  using Lines = std::vector<std::pair<int, int>>;
  // An error inside the parentheses of a command adds one 464 entry for each command around it, so
  // the last row, with @D inside @C, has two. An error before the parenthesis, as in "@C 1", has
  // none. 4294967296 is the first whole number that is too large, and a leading zero is refused,
  // also after a minus.
  const std::pair<const char*, Lines> cases[] = {
      {"\"tab\there\"", {{20570, 22}}},
      {"'a'", {{20570, 35}}},
      {"RGB 1", {{20570, 67}}},
      {"RGB(1 2", {{20570, 69}}},
      {"RGB(1, 2; 3)", {{20570, 71}}},
      {"RGB(1, 2, 3", {{20570, 73}}},
      {"RGB(256, 0, 0)", {{20570, 75}}},
      {"RGB(-1, 0, 0)", {{20570, 75}}},
      {"RGB(0, 0, 256)", {{20570, 77}}},
      {"RGBA(0, 0, 0 0)", {{20570, 91}}},
      {"RGBA(0, 0, 0, 256)", {{20570, 98}}},
      {"RGB(1.5, 0, 0)", {{20570, 69}}},
      {"RGB(x, 0, 0)", {{20570, 375}}},
      {"RGB(*1, 0, 0)", {{20570, 365}}},
      {"RGB(-x, 0, 0)", {{20570, 381}}},
      {"RGB(-01, 0, 0)", {{20570, 383}}},
      {"RGB(01, 0, 0)", {{20570, 370}}},
      {"#\"a\"", {{20570, 119}}},
      {"#ggg", {{20570, 127}}},
      {"#12345", {{20570, 215}}},
      {"- x", {{20570, 231}}},
      {"-007", {{20570, 234}}},
      {"-5.x", {{20570, 249}}},
      {"@1", {{20570, 291}}},
      {"007", {{20570, 303}}},
      {"4294967296", {{20570, 303}}},
      {"99999999999999999999999", {{20570, 303}}},
      {"5.x", {{20570, 314}}},
      {"5.1e3", {{20570, 314}}},
      {"left", {{20570, 352}}},
      {";", {{20570, 352}}},
      {"", {{20570, 352}}},
      {"12px", {{20570, 352}}},
      {"@C 1", {{20570, 397}}},
      {"@C(", {{20570, 403}, {20570, 464}}},
      {"@C(1 = 2)", {{20570, 423}, {20570, 464}}},
      {"@C(a 1)", {{20570, 434}, {20570, 464}}},
      {"@C(a = 1", {{20570, 444}, {20570, 464}}},
      {"@Move(x = 10; y = 1)", {{20570, 446}, {20570, 464}}},
      {"@C(a = 1 b = 2)", {{20570, 444}, {20570, 464}}},
      {"@C(a = 1 + 2)", {{20570, 450}, {20570, 464}}},
      {"@C(a = 007)", {{20570, 303}, {20570, 464}}},
      {"@C(a = @D(b = ;))", {{20570, 352}, {20570, 464}, {20570, 464}}},
  };
  for (const auto& [text, lines] : cases) {
    // Character tokens are not allowed here, so "'a'" fails although Forms reads it with the
    // permission set.
    EXPECT_EQ(Failure(text), lines) << text;
  }
}

TEST_F(ScriptLiteralTest, CommandLiteralsNestAtMost256Deep) {
  // Wraps depth commands around one innermost "@C()", so the text holds depth + 1 commands.
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
      text += "@C(a=";
    }
    text += "@C()";
    for (int i = 0; i < depth; ++i) {
      text += ")";
    }
    return text;
  };
  // 255 wrappers and the innermost command make 256, the deepest that is still read. Comparing the
  // start is enough, as a failure would raise boxes instead of giving a value.
  EXPECT_EQ(Read(nested(255)).substr(0, 12), "@C(a=@C(a=@C");
  const std::vector<std::pair<int, int>> lines = Failure(nested(256));
  // The 257th command is refused with one box, and each of the 256 around it adds its own. The
  // size must be right before front and back are used.
  ASSERT_EQ(lines.size(), 257u);
  // A command that is too deep is reported at the same place as text that is no literal at all.
  EXPECT_EQ(lines.front(), (std::pair<int, int>{20570, 352}));
  EXPECT_EQ(lines.back(), (std::pair<int, int>{20570, 464}));
}

TEST_F(ScriptLiteralTest, SignedNumbersAndCommandArguments) {
  // A fraction is cut off, so "1.5" gives 1. The smallest int is written as a subtraction because
  // 2147483648 does not fit an int before the minus is applied.
  const std::pair<const char*, std::int32_t> numbers[] = {
      {"-12", -12}, {"+7", 7}, {"12", 12}, {"0", 0}, {"-2147483648", -2147483647 - 1}, {"1.5", 1},
  };
  for (const auto& [text, value] : numbers) {
    const std::string lexerText = text;
    CScriptLexer lexer(lexerText, true);
    EXPECT_EQ(ParseSignedNumber(lexer), value) << text;
  }
  // Begins at the parenthesis, since the caller has already read the name and passes it in.
  const std::string lexerText = "(x = 1, y = red) rest";
  CScriptLexer lexer(lexerText, true);
  CScriptCommand command("Old");
  // Filled beforehand to show that reading replaces the whole command: neither the name "Old" nor
  // this argument is left.
  command.AddInt("stale", 1);
  ReadCommandLiteral("Move", lexer, command, false, false);
  EXPECT_EQ(command.ToSource(), "@Move(x=1, y=RGBA(255,0,0,255))");
  std::string next;
  // Reading stops right behind the closing parenthesis, so the caller can go on from there.
  lexer.NextToken(next);
  EXPECT_EQ(next, "rest");
}

class ValueReaderTest : public ScriptBoxTest {
 protected:
  std::vector<std::pair<int, int>> Failure(const std::function<void()>& call) {
    std::vector<std::pair<int, int>> lines;
    for (const Box& box : AbortBoxes(call)) {
      lines.emplace_back(box.fileId, box.line);
    }
    return lines;
  }
};

TEST_F(ValueReaderTest, ReadsEachLiteralIntoItsDestination) {
  // Ends with a comment and a line break, which must not count as tokens, or IsEnd would be false
  // after the last value.
  const std::string text = "1, 2.5, 50%, \"s\", red, true, @Go(a = 1), #abc // comment\r\n";
  WriteCorpusSeed("ValueReader", "definition-line", text);
  CValueReader reader(text);
  std::int32_t i = 0;
  float f = 0.0f, p = 0.0f;
  std::string s;
  std::uint32_t color = 0;
  bool b = false;
  CScriptCommand command;
  CScriptValue value;
  reader.ReadValue({CValueTarget::Int(i), CValueTarget::Float(f), CValueTarget::Percent(p), CValueTarget::String(s),
                    CValueTarget::Color(color), CValueTarget::Bool(b), CValueTarget::Command(command),
                    CValueTarget::Value(value)});
  EXPECT_EQ(i, 1);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(p, 50.0f);
  EXPECT_EQ(s, "s");
  EXPECT_EQ(color, 0xFFFF0000u);
  EXPECT_TRUE(b);
  EXPECT_EQ(command.ToSource(), "@Go(a=1)");
  EXPECT_EQ(value.GetColor(), 0xFFA0B0C0u);
  EXPECT_TRUE(reader.GetTokens().IsEnd());
}

TEST_F(ValueReaderTest, PathsAreJoinedToTheBaseFolder) {
  // The backslashes are escaped twice, once for C++ and once for the script string: four here are
  // two in the script text and one in the path.
  CValueReader reader(std::string("\"img\\\\a.png\", \"\", \"C:\\\\x.png\" 1"));
  reader.SetBaseFolder("Z:\\game\\data");
  // Begins as "keep" to show that an empty optional path is stored as empty, neither skipped nor
  // joined to the base folder.
  CPath path, optional("keep"), absolute;
  std::int32_t ignored = 0;
  // The End target stops the list before any comma is asked for, so the 1, which has no comma in
  // front, is left for the ReadInt below.
  reader.ReadValue({CValueTarget::Path(path), CValueTarget::OptionalPath(optional), CValueTarget::Path(absolute),
                    CValueTarget::End(), CValueTarget::Int(ignored)});
  EXPECT_EQ(path.GetText(), "Z:\\game\\data\\img\\a.png");
  EXPECT_EQ(optional.GetText(), "");
  // A path with a drive of its own is not joined to the base folder.
  EXPECT_EQ(absolute.GetText(), "C:\\x.png");
  EXPECT_TRUE(reader.ReadInt(ignored));
  EXPECT_EQ(ignored, 1);
}

TEST_F(ValueReaderTest, MismatchesAreSyntaxErrors) {
  using Lines = std::vector<std::pair<int, int>>;
  struct Case {
    const char* text;
    std::int32_t code;
    Lines lines;
  };
  // The first pair is the check for the wanted kind, the second the guard around the whole read.
  // In the last row the literal itself is malformed, so the first pair carries the parser's file
  // id.
  const Case cases[] = {
      {"1", 2, {{20566, 117}, {20566, 103}}},  {"true", 3, {{20566, 124}, {20566, 103}}},
      {"5", 4, {{20566, 131}, {20566, 103}}},  {"0.5", 5, {{20566, 138}, {20566, 103}}},
      {"1", 6, {{20566, 145}, {20566, 103}}},  {"1", 7, {{20566, 152}, {20566, 103}}},
      {"1", 8, {{20566, 159}, {20566, 103}}},  {"1", 11, {{20566, 179}, {20566, 103}}},
      {"1", 12, {{20566, 204}, {20566, 103}}}, {"007", 9, {{20570, 303}, {20566, 103}}},
  };
  for (const Case& c : cases) {
    // The kind is refused before anything is stored.
    CValueReader reader{std::string(c.text)};
    EXPECT_EQ(Failure([&] { reader.ReadValue({CValueTarget{c.code, nullptr}}); }), c.lines) << c.text;
  }
  CValueReader empty{std::string("1")};
  // Having nothing to read into is an error too, whether the list is empty or starts with End, and
  // it raises a single box without the guard's.
  EXPECT_EQ(Failure([&] { empty.ReadValue({}); }), (Lines{{20566, 58}}));
  EXPECT_EQ(Failure([&] { empty.ReadValue({CValueTarget::End()}); }), (Lines{{20566, 58}}));
  CValueReader noComma{std::string("1 2")};
  std::int32_t a = 0, b = 0;
  // The first value is read; the error is the missing comma in front of the second.
  EXPECT_EQ(Failure([&] {
              noComma.ReadValue({CValueTarget::Int(a), CValueTarget::Int(b)});
            }),
            (Lines{{20566, 85}, {20566, 103}}));
  // An unknown code reads the literal and stores nothing.
  CValueReader unknown{std::string("1, 2")};
  // The comma after the skipped literal is still consumed, so the next target gets the 2.
  unknown.ReadValue({CValueTarget{10, nullptr}, CValueTarget::Int(b)});
  EXPECT_EQ(b, 2);
}

TEST_F(ValueReaderTest, SingleReadsTellWhetherTheKindFits) {
  CValueReader reader(std::string("1 true 5 \"s\" 7 , x"));
  bool b = false;
  std::int32_t i = 0;
  std::string s;
  // A literal of the wrong kind is used up all the same: the 1 is gone and the next call sees
  // true. ReadString does the same with the 7 below and leaves s as it was.
  EXPECT_FALSE(reader.ReadBool(b));
  EXPECT_TRUE(reader.ReadBool(b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(reader.ReadInt(i));
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(reader.ReadString(s));
  EXPECT_FALSE(reader.ReadString(s));
  EXPECT_EQ(s, "s");
  // A matching operator is consumed, so the second question meets the x and fails.
  EXPECT_TRUE(reader.IsOperator(","));
  EXPECT_FALSE(reader.IsOperator(","));

  // Over a token source of the caller's, which goes on where the reader stopped.
  const std::string lexerText = "3, 4 rest";
  CScriptLexer lexer(lexerText, true);
  {
    // Lives in its own block, so the reader is gone before the lexer is used again. It must not
    // have taken a token beyond the 4.
    CValueReader borrowed(lexer);
    std::int32_t x = 0, y = 0;
    borrowed.ReadValue({CValueTarget::Int(x), CValueTarget::Int(y)});
    EXPECT_EQ(x + y, 7);
  }
  std::string next;
  lexer.NextToken(next);
  EXPECT_EQ(next, "rest");
}

}  // namespace
