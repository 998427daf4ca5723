/*
 * Feeds small scripts to CScriptLexer and compares the tokens, result codes, offsets and line
 * counts that come back. Most tests are tables: each case builds its own lexer, and ReadAll turns
 * what it reads into strings that can be compared at once. Others run two lexers over the same
 * text, one reading plainly and one after a peek, a refusal or a move back, and demand equal
 * answers, since nothing a lexer remembers between calls may show in its results. The scripts are
 * Shift-JIS bytes, so many cases put a backslash, slash or star in the second byte of a character,
 * where it must not act as syntax.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/LexTestSupport.h"
#include "02-base/text/OperatorTable.h"
#include "02-base/text/ScriptLexer.h"

namespace {

using Items = std::vector<std::string>;

// "ソ" is 0x83 0x5C (a backslash as trail byte); 0x88 0x2F has a '/' and 0x81 0x2A a '*' as trail byte.
const std::string kSo = "\x83\x5C";

// One script and the full list of what reading it must give. The text is a std::string because
// some cases hold a 0 byte, which a plain C string could not carry past its first part.
struct LexCase {
  const char* name;
  std::string text;
  bool comments;
  // Kinds run from 128 to 133: integer, identifier, numeral, string, character literal, operator.
  // The closing code is 2 for kLexEnd, 3 for kLexMismatch and 4 for kLexBadLiteral.
  Items tokens;  // "kind:text" as ReadAll gives them, "end:<code>" last
};

// Every reading operation, named, for tables of cases.
using Reader = std::function<int(CTokenizer&, std::string&)>;
// The list is built on the first call and then shared. The three expect entries ignore the string,
// so a caller's text stays as it was. Both ">=" and ">" are there because one is a prefix of the
// other: a reader that matched only the prefix would answer differently for the pair.
const std::vector<std::pair<const char*, Reader>>& Readers() {
  static const std::vector<std::pair<const char*, Reader>> readers = {
      {"next", [](CTokenizer& t, std::string& s) { return t.NextToken(s); }},
      {"identifier", [](CTokenizer& t, std::string& s) { return t.ReadIdentifier(s); }},
      {"operator", [](CTokenizer& t, std::string& s) { return t.ReadOperator(s); }},
      {"integer", [](CTokenizer& t, std::string& s) { return t.ReadInteger(s); }},
      {"numeral", [](CTokenizer& t, std::string& s) { return t.ReadNumeral(s); }},
      {"string", [](CTokenizer& t, std::string& s) { return t.ReadString(s); }},
      {"expect >=", [](CTokenizer& t, std::string&) { return t.ExpectOperator(">="); }},
      {"expect >", [](CTokenizer& t, std::string&) { return t.ExpectOperator(">"); }},
      {"expect (", [](CTokenizer& t, std::string&) { return t.ExpectOperator("("); }},
  };
  return readers;
}

TEST(ScriptLexerTest, TokensOfTexts) {
  // A word that starts with a digit stays whole: "12px" is one numeral, while "123" is an integer.
  // There is no decimal number, so "1.5" comes back as integer 1, operator "." and integer 5. In a
  // literal the backslash is dropped and the next character kept as it is, so \n yields the letter
  // n. Tab and CR LF spoil a literal even when escaped, but a lone CR or LF is part of it.
  const LexCase cases[] = {
      {"empty text", "", true, {"end:2"}},
      {"open block comment runs to the end", "a/*x", true, {"129:a", "end:2"}},
      {"lone LF is no blank", "a\nb", true, {"129:a", "end:3"}},
      {"lone CR is no blank", "a\rb", true, {"129:a", "end:3"}},
      {"numeral", "12ab", true, {"130:12ab", "end:2"}},
      {"numbers", "12px 123 1.5 1st", true, {"130:12px", "128:123", "128:1", "133:.", "128:5", "130:1st", "end:2"}},
      {"escaped quote stays, backslash dropped", R"("a\"b" x)", true, {"131:a\"b", "129:x", "end:2"}},
      {"no escape translation", R"("\n\\\'")", true, {"131:n\\'", "end:2"}},
      {"tab in a literal", "\"a\tb\"", true, {"end:4"}},
      {"CR LF in a literal", "\"a\r\nb\"", true, {"end:4"}},
      {"escaped tab", "\"a\\\tb\"", true, {"end:4"}},
      {"escaped CR LF", "\"a\\\r\nb\"", true, {"end:4"}},
      // Strings are saved zero-terminated: a 0 byte never enters one, nor a word.
      {"0 byte in a literal", std::string("\"a\0b\"", 5), true, {"end:4"}},
      {"escaped 0 byte", std::string("\"a\\\0b\"", 6), true, {"end:4"}},
      {"lead byte before a 0 byte in a literal", std::string("\"\x83\0\"", 4), true, {"end:4"}},
      {"lead byte before a 0 byte in a word", std::string("a\x83\0", 3), true, {"129:a\x83", "end:3"}},
      {"lone CR and LF belong to a literal", "\"a\rb\nc\"", true, {"131:a\rb\nc", "end:2"}},
      {"unclosed literal", "\"abc", true, {"end:3"}},
      {"backslash at the end", "\"abc\\", true, {"end:3"}},
      {"escape at the end", "\"abc\\\"", true, {"end:3"}},
      {"character literal holds any number of characters", "'ab' 'c'", true, {"132:ab", "132:c", "end:2"}},
      {"trail byte 0x5C is no escape",
       "\"" + kSo + "\" " + kSo + "x",
       true,
       {"131:" + kSo, "129:" + kSo + "x", "end:2"}},
      {"two-byte characters in identifiers",
       "_a" + kSo + "9 \x88\x2F",
       true,
       {"129:_a" + kSo + "9", "129:\x88\x2F", "end:2"}},
      {"line comment off", "a//b", false, {"129:a", "133://", "129:b", "end:2"}},
      {"line comment on", "a//b", true, {"129:a", "end:2"}},
      {"block comment", "a/*x\r\n*/b", true, {"129:a", "129:b", "end:2"}},
      {"trail byte '*' does not close a comment", "/*\x81\x2A/x*/a", true, {"129:a", "end:2"}},
      {"trail byte '/' does not start a comment", "\x88\x2F/a", true, {"129:\x88\x2F", "133:/", "129:a", "end:2"}},
      {"longest operator wins",
       ">= > ::: ++= |",
       true,
       {"133:>=", "133:>", "133:::", "133::", "133:++", "133:=", "end:3"}},
      {"no operators", "^", true, {"end:3"}},
      {"no operators", "~", true, {"end:3"}},
      {"digits before a two-byte character", "1" + kSo, true, {"130:1" + kSo, "end:2"}},
      {"control byte", "a\x01", true, {"129:a", "end:3"}},
  };
  for (const LexCase& c : cases) {
    // A new lexer for each case, as a refused token ends the reading without moving past it.
    CScriptLexer lexer(c.text, c.comments);
    EXPECT_EQ(ReadAll(lexer), c.tokens) << c.name;
  }
}

TEST(ScriptLexerTest, LinesAreCountedByCrLfInBlanksAndComments) {
  const std::string text = "a\r\nb // c\r\nd /* \r\n\r\n */ e\r\n\r\n";
  CScriptLexer lexer(text, true);
  EXPECT_EQ(ReadAll(lexer, true), (Items{"1/129:a", "2/129:b", "3/129:d", "5/129:e", "end:2"}));
  // Looking for a token after e passes the last two line ends, which takes the count from 5 to 7
  // although no token follows.
  EXPECT_EQ(lexer.GetLine(), 7);

  const std::string loneText = "a\nb";
  CScriptLexer lone(loneText, true);
  std::string token;
  lone.NextToken(token);
  // The lone LF is refused as a token rather than skipped as a blank, and it leaves the count at
  // 1.
  EXPECT_EQ(lone.NextToken(token), kLexMismatch);
  EXPECT_EQ(lone.GetLine(), 1);
}

// Each refusal leaves the lexer on the same token, so the readers can be tried one after another
// until one fits. "12ab" is refused whole by ReadInteger; it is not split into 12 and ab.
TEST(ScriptLexerTest, TypedReaders) {
  const std::string text = "  12ab";
  CScriptLexer lexer(text, true);
  std::string token;
  EXPECT_EQ(lexer.ReadInteger(token), kLexMismatch);
  EXPECT_EQ(lexer.GetPosition().position, 2) << "a failure leaves the position at the token, after the blanks";
  EXPECT_EQ(lexer.ReadIdentifier(token), kLexMismatch);
  EXPECT_EQ(lexer.ReadString(token), kLexMismatch);
  EXPECT_EQ(lexer.ReadOperator(token), kLexMismatch);
  EXPECT_EQ(lexer.ReadNumeral(token), kLexOk);
  EXPECT_EQ(token, "12ab");
  // With nothing left, a reader answers kLexEnd and not kLexMismatch, so callers can tell a wrong
  // token from a finished script.
  EXPECT_EQ(lexer.ReadNumeral(token), kLexEnd);
  EXPECT_EQ(lexer.ReadInteger(token), kLexEnd);
  EXPECT_TRUE(lexer.IsEnd());

  // The token is the text of the digits, so leading zeros survive.
  const std::string digits = "007";
  CScriptLexer integer(digits, true);
  EXPECT_EQ(integer.ReadInteger(token), kLexOk) << "a run that reaches the end is accepted";
  EXPECT_EQ(token, "007");
}

TEST(ScriptLexerTest, ExpectOperatorUsesTheLongestMatch) {
  struct Case {
    std::string text;
    const char* op;
    bool comments;
    int result;
    int position;  // after the call
  };
  // The operator found in the text is the longest one there, and only then is it compared with the
  // wanted one. For " >=" and ">", the blank is skipped, ">=" is found, the two differ, and the
  // position stays at 1; asking for ">=" instead ends at 3. With comments off "//" is an operator
  // itself, so "/" does not match it. A wanted text that is no operator, such as "a", fails even
  // where the script holds the same letter.
  const Case cases[] = {
      {" >=", ">", true, kLexMismatch, 1}, {" >=", ">=", true, kLexOk, 3}, {"==", "=", true, kLexMismatch, 0},
      {"+=", "+", true, kLexMismatch, 0},  {"+x", "+", true, kLexOk, 1},   {"//", "/", false, kLexMismatch, 0},
      {"/*", "/", false, kLexMismatch, 0}, {"/ x", "/", false, kLexOk, 1}, {"", ",", true, kLexEnd, 0},
      {"|", "|", true, kLexMismatch, 0},   {"\\", "\\", true, kLexOk, 1},  {"a", "a", true, kLexMismatch, 0},
  };
  for (const Case& c : cases) {
    CScriptLexer lexer(c.text, c.comments);
    EXPECT_EQ(lexer.ExpectOperator(c.op), c.result) << c.text << " / " << c.op;
    EXPECT_EQ(lexer.GetPosition().position, c.position) << c.text << " / " << c.op;
  }
  const std::string text = ">=";
  CScriptLexer lexer(text, true);
  std::string token;
  EXPECT_EQ(lexer.ReadOperator(token), kLexOk);
  EXPECT_EQ(token, ">=");
}

TEST(ScriptLexerTest, OperatorTable) {
  // A second call must leave the table answering just as it did after one.
  InitOperatorTable();
  InitOperatorTable();
  const char* longOnes[] = {"//", "/*", "*/", "-=", "+=", "*=", "/=", "++",
                            "--", ">=", "<=", "==", "!=", "&&", "||", "::"};
  std::string out;
  for (const char* op : longOnes) {
    // The x behind the operator shows that the scan takes two bytes and stops, and that the result
    // is the length used.
    EXPECT_EQ(ScanOperator(std::string(op) + "x", out), 2) << op;
    EXPECT_EQ(out, op);
    EXPECT_EQ(MatchOperator(op, op), 2) << op;
  }
  const std::string singles = ",(){}[];:+-*/=><!$&%.#@?\\";
  EXPECT_EQ(singles.size(), 25u);
  for (const char c : singles) {
    const std::string op(1, c);
    // The blank keeps the byte from joining a neighbour, so the one-byte entry is what gets found.
    EXPECT_EQ(ScanOperator(op + " ", out), 1) << op;
    EXPECT_EQ(out, op);
  }
  // A single "|" is no operator although "||" is one. The scan answers 0 for it, as it does for
  // letters, digits, quotes and an empty text.
  for (const char* none : {"|", "^", "~", "`", "\"", "'", "a", "0", "_", " ", ""}) {
    EXPECT_EQ(ScanOperator(none, out), 0) << none;
  }
  // Only the bytes of the view are compared.
  EXPECT_EQ(ScanOperator(std::string_view("//", 1), out), 1);
  EXPECT_EQ(out, "/");
  // The view covers only the first "=" of "==", so the one-byte operator matches with length 1.
  EXPECT_EQ(MatchOperator(std::string_view("==", 1), "="), 1);
}

TEST(ScriptLexerTest, PeekThenSkipEqualsNext) {
  const std::string text = "  foo /* c\r\n */ \"s\\\" t\" 12px >= \r\n 'c' 7";
  CScriptLexer reader(text, true);
  CScriptLexer peeker(text, true);
  // The text holds six tokens: foo, the string, 12px, >=, 'c' and 7. The last two of the eight
  // rounds therefore check that peeking and skipping at the end agree with NextToken there too.
  for (int i = 0; i < 8; ++i) {
    std::string expected;
    const int kind = reader.NextToken(expected);
    std::string peeked;
    const TokenPosition before = peeker.GetPosition();
    EXPECT_EQ(peeker.PeekToken(peeked), kind);
    EXPECT_EQ(peeked, expected);
    // The blanks and comments before the token count as movement as well: neither the offset nor
    // the line may change until SkipToken is called.
    EXPECT_EQ(peeker.GetPosition().position, before.position) << "peeking does not move";
    EXPECT_EQ(peeker.GetLine(), before.line);
    std::string again;
    EXPECT_EQ(peeker.PeekToken(again), kind) << "a second peek sees the same token";
    EXPECT_EQ(again, expected);
    EXPECT_EQ(peeker.GetPosition().position, before.position);
    peeker.SkipToken();
    EXPECT_EQ(peeker.GetPosition().position, reader.GetPosition().position) << i;
    EXPECT_EQ(peeker.GetLine(), reader.GetLine()) << i;
  }

  // A skip away from the peeked position reads a token of its own.
  CScriptLexer lexer(text, true);
  std::string token;
  lexer.PeekToken(token);
  const TokenPosition start = lexer.GetPosition();
  lexer.NextToken(token);
  // The peek saw foo, but NextToken has since taken it. This skip must drop the string that
  // follows, so that the next token is 12px; reusing the remembered peek would give a wrong place.
  lexer.SkipToken();
  lexer.NextToken(token);
  EXPECT_EQ(token, "12px");
  // Back at the position of the old peek, the token there must again be foo, whatever was read in
  // between.
  lexer.SetPosition(start);
  lexer.NextToken(token);
  EXPECT_EQ(token, "foo");
}

// A reader called right after a peek answers as it would without the peek: result, text, position and line.
TEST(ScriptLexerTest, ReadersAfterAPeekAnswerAsWithout) {
  const auto& readers = Readers();
  const std::string texts[] = {" \r\n /* c\r\n */ foo_1 x",
                               "\r\n >= 1",
                               " > 2",
                               "12 a",
                               "12px a",
                               "\r\n \"a\\\"b\" x",
                               "( x",
                               "",
                               " \r\n ",
                               "$a",
                               "a" + kSo + "b c"};
  for (const std::string& text : texts) {
    for (const auto& [name, read] : readers) {
      CScriptLexer plain(text, true);
      CScriptLexer peeker(text, true);
      std::string peeked;
      peeker.PeekToken(peeked);
      // Both texts start with the same mark, so a reader that leaves its text alone on failure
      // must do so in both lexers, with or without a peek.
      std::string expected = "old";
      std::string got = "old";
      EXPECT_EQ(read(peeker, got), read(plain, expected)) << name << " on " << text;
      EXPECT_EQ(got, expected) << name << " on " << text;
      EXPECT_EQ(peeker.GetPosition().position, plain.GetPosition().position) << name << " on " << text;
      EXPECT_EQ(peeker.GetLine(), plain.GetLine()) << name << " on " << text;
      // And the token after it too.
      EXPECT_EQ(peeker.NextToken(got), plain.NextToken(expected)) << name << " on " << text;
      EXPECT_EQ(got, expected) << name << " on " << text;
    }
  }
}

// A reader that refused a token leaves the lexer on it, past the blanks: a second reader there, or one called after
// a move back into the blanks, answers as on a new lexer (result, text, position, line).
TEST(ScriptLexerTest, ReadersAfterARefusalAnswerAsOnANewLexer) {
  const auto& readers = Readers();
  const std::string texts[] = {" \r\n /* c\r\n */ foo_1 x",
                               "\r\n // c\r\n >= 1",
                               "\r\n 12ab",
                               " 12 a",
                               "\r\n \"a\" x",
                               "\r\n " + kSo + "b c",
                               "/ x"};
  for (const std::string& text : texts) {
    for (const auto& [firstName, first] : readers) {
      for (const auto& [name, read] : readers) {
        CScriptLexer lexer(text, true);
        std::string got = "old";
        // Only pairs whose first reader refuses the token matter here; with "/ x", for instance,
        // ReadOperator succeeds and is passed over as a first reader.
        if (first(lexer, got) != kLexMismatch) {
          continue;
        }
        for (const bool movedBack : {false, true}) {
          if (movedBack) {
            lexer.SetPosition({0, 1});
          }
          // The new lexer starts before the blanks while the other may stand after them; offset
          // and line must still agree once both have read.
          CScriptLexer fresh(text, true);
          std::string expected = "old";
          got = "old";
          const std::string context = std::string(firstName) + " then " + name + " on " + text;
          EXPECT_EQ(read(lexer, got), read(fresh, expected)) << context;
          EXPECT_EQ(got, expected) << context;
          EXPECT_EQ(lexer.GetPosition().position, fresh.GetPosition().position) << context;
          EXPECT_EQ(lexer.GetLine(), fresh.GetLine()) << context;
          // The second reader may have taken the token. Going back and letting the first reader
          // refuse again restores the starting state for the next round, and the assertion stops
          // the test if that fails, since later comparisons would mean nothing.
          lexer.SetPosition({0, 1});
          ASSERT_EQ(first(lexer, got), kLexMismatch) << context;
        }
      }
    }
  }
}

TEST(ScriptLexerTest, PositionsAreOffsetsAndRestoreLines) {
  const std::string text = "a\r\nb\r\nc";
  CScriptLexer lexer(text, true);
  std::string token;
  lexer.NextToken(token);
  lexer.NextToken(token);
  const TokenPosition atB = lexer.GetPosition();
  // The offset is the byte after the token just read: a is byte 0, CR LF bytes 1 and 2, b byte 3,
  // which makes 4.
  EXPECT_EQ(atB.position, 4);
  EXPECT_EQ(atB.line, 2);
  lexer.NextToken(token);
  EXPECT_EQ(lexer.GetLine(), 3);
  lexer.SetPosition(atB);
  EXPECT_EQ(lexer.GetLine(), 2);
  EXPECT_EQ(lexer.NextToken(token), kTokenIdentifier);
  EXPECT_EQ(token, "c");

  lexer.SetPosition({1000, 9});
  EXPECT_TRUE(lexer.IsEnd()) << "a position beyond the text is pulled back to its end";
  // A negative offset is pulled to the start, so the first token is read.
  lexer.SetPosition({-5, 1});
  EXPECT_EQ(lexer.NextToken(token), kTokenIdentifier);
  EXPECT_EQ(token, "a");
}

TEST(ScriptLexerTest, IsEndSkipsBlanksAndComments) {
  const std::string text = "x \r\n // c";
  CScriptLexer lexer(text, true);
  EXPECT_FALSE(lexer.IsEnd());
  std::string token;
  lexer.NextToken(token);
  // IsEnd passes the blanks and the comment to find out that nothing follows, and the line end on
  // the way raises the count to 2.
  EXPECT_TRUE(lexer.IsEnd());
  EXPECT_EQ(lexer.GetLine(), 2);
}

TEST(ScriptLexerTest, SkipLineCommentMovesPastTheLine) {
  const std::string text = "abc \x81\r x\r\nnext\r\n";
  CScriptLexer lexer(text, true);
  // No "//" is needed at the position: whatever is left of the line is dropped. The CR after 0x81
  // has no LF behind it, so the line runs on to the CR LF after x.
  lexer.SkipLineComment();
  EXPECT_EQ(lexer.GetLine(), 2);
  std::string token;
  EXPECT_EQ(lexer.NextToken(token), kTokenIdentifier);
  EXPECT_EQ(token, "next");
  // The first of these calls takes the line end after next and brings the count to 3; the second,
  // at the end of the text, changes nothing.
  lexer.SkipLineComment();
  lexer.SkipLineComment();
  EXPECT_TRUE(lexer.IsEnd());
  EXPECT_EQ(lexer.GetLine(), 3);
}

// The lexer reads no byte beyond its length, whatever follows in memory.
TEST(ScriptLexerTest, NeverLooksPastTheEnd) {
  struct Case {
    std::string memory;
    // Shorter than memory in each case, chosen so that the bytes cut off would change the answer
    // if they were read: "12a" with length 2 is the integer 12, not the numeral 12a.
    int length;
    Items tokens;
  };
  const Case cases[] = {
      {"a\r\n", 2, {"129:a", "end:3"}},         // a CR in the last position is no line end
      {"a//", 2, {"129:a", "133:/", "end:2"}},  // nor the start of a comment
      {"x/*", 2, {"129:x", "133:/", "end:2"}},
      {"1/=", 2, {"128:1", "133:/", "end:2"}},  // operators are cut at the end
      {"\"ab\"", 3, {"end:3"}},                 // a literal cut before its quote is not closed
      {"\"a\\\"", 3, {"end:3"}},
      {"'\x83''", 2, {"end:3"}},
      {"a\x83\x5C", 2, {"129:a\x83", "end:2"}},  // a lead byte in the last position is one character
      {"\x83\x5C", 1, {"129:\x83", "end:2"}},
      {"12a", 2, {"128:12", "end:2"}},
      {"/*\x83*", 3, {"end:2"}},
  };
  for (const Case& c : cases) {
    const auto buffer = ExactBuffer(c.memory, c.length);
    CScriptLexer lexer(buffer.get(), c.length, true);
    EXPECT_EQ(ReadAll(lexer), c.tokens) << c.memory;
  }
}

TEST(ScriptLexerTest, NegativeLengthIsAnInternalError) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  // The constructor itself refuses the length: it reports through a message box and then throws,
  // so no lexer comes into being.
  EXPECT_THROW(CScriptLexer("abc", -1, true), CException_Abort);
  // An assertion and not an expectation, because the lines below index the first box.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10330);
  EXPECT_EQ(boxes.Boxes()[0].line, 465);
  ResetErrorReportsForTest();
}

}  // namespace
