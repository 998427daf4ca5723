/*
 * Runs CLineLexer over short texts with CR LF line ends and checks where it stops, what it skips
 * and which code it returns. The table tests go through ReadByLines, which turns a whole text into
 * one string per line; the others call single methods and check position, line number and
 * line-start state between the calls. Tokens stop at a line's end until NextLine is called, so the
 * order of these calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/LexTestSupport.h"
#include "02-base/text/LineLexer.h"

namespace {

using Items = std::vector<std::string>;

// Reads a text the way the adventure compiler does: while not IsEnd, NextLine at the end of a line, otherwise the
// tokens of the line up to the code that ends them. Each line gives "<line>: <kind>:<text> ... |<code>".
Items ReadByLines(CLineLexer& lexer) {
  Items lines;
  // The limit of 1000 turns makes a lexer that stops advancing fail its comparison instead of
  // hanging the test.
  for (int guard = 0; guard < 1000 && !lexer.IsEnd(); ++guard) {
    if (lexer.AtEndOfLine()) {
      lexer.NextLine();
      continue;
    }
    std::string line = std::to_string(lexer.GetLine()) + ":";
    int kind = 0;
    for (;;) {
      std::string text;
      kind = lexer.NextToken(text);
      if (IsLexError(kind)) {
        line += " |" + std::to_string(kind);
        break;
      }
      line += " " + std::to_string(kind) + ":" + text;
    }
    lines.push_back(line);
    // After a lexical error the rest of the text is not read: the unclosed literal in "x \"a" ends
    // the result with code 4, and its second line gets no entry.
    if (kind != kLexEndOfLine) {
      break;  // the end of the text, or a lexical error
    }
  }
  return lines;
}

struct LineCase {
  const char* name;
  std::string text;
  bool comments;
  Items lines;
};

TEST(LineLexerTest, ReadsLineByLine) {
  // A line comment or an unclosed block comment ends its line with 5 even when the text stops
  // there, while a word at the very end gives 2.
  const LineCase cases[] = {
      {"two words, then the end of the line", "ab cd\r\nef", true, {"1: 129:ab 129:cd |5", "2: 129:ef |2"}},
      {"block comment over three lines",
       "a /*x\r\ny\r\nz*/ b\r\nc",
       true,
       {"1: 129:a |5", "3: 129:b |5", "4: 129:c |2"}},
      {"text ending with CR LF", "a\r\n", true, {"1: 129:a |5"}},
      {"line comment ends the line", "a // x y\r\n\r\n  b", true, {"1: 129:a |5", "3: 129:b |2"}},
      {"line comment at the very end", "a //", true, {"1: 129:a |5"}},
      {"comment closed within the line", "a /* x */ b\r\n", true, {"1: 129:a 129:b |5"}},
      {"comment lines only", "/*\r\n\r\n*/x\r\n// c\r\ny", true, {"3: 129:x |5", "5: 129:y |2"}},
      {"unclosed comment runs to the end", "a /* x\r\ny", true, {"1: 129:a |5"}},
      {"comments off", "a // b /* c", false, {"1: 129:a 133:// 129:b 133:/* 129:c |2"}},
      {"blanks only", "  \t ", true, {}},
      {"literal rules of the script lexer", "x \"a\r\nb\"", true, {"1: 129:x |4"}},
  };
  for (const LineCase& c : cases) {
    CLineLexer lexer(c.text.data(), static_cast<int>(c.text.size()), c.comments);
    EXPECT_EQ(ReadByLines(lexer), c.lines) << c.name;
  }
}

TEST(LineLexerTest, EndOfLineAndEndOfText) {
  const std::string text = "a  \r\nb  ";
  CLineLexer lexer(text.data(), static_cast<int>(text.size()), true);
  EXPECT_TRUE(lexer.IsAtLineStart());
  EXPECT_FALSE(lexer.AtEndOfLine());
  std::string token;
  EXPECT_EQ(lexer.NextToken(token), kTokenIdentifier);
  EXPECT_FALSE(lexer.IsAtLineStart());
  EXPECT_TRUE(lexer.IsEndOfLine());
  // The other reading calls report the same code at the end of a line, and repeating them does not
  // move on to the next line.
  EXPECT_EQ(lexer.ReadIdentifier(token), kLexEndOfLine);
  EXPECT_EQ(lexer.ExpectOperator(","), kLexEndOfLine);
  // 'a' is at 0 and the two blanks at 1 and 2, so skipping them stops at the CR at 3.
  EXPECT_EQ(lexer.GetPosition().position, 3) << "the CR LF is not consumed";
  lexer.NextLine();
  EXPECT_EQ(lexer.GetLine(), 2);
  EXPECT_TRUE(lexer.IsAtLineStart());
  EXPECT_EQ(lexer.NextToken(token), kTokenIdentifier);
  EXPECT_FALSE(lexer.IsEnd()) << "blanks remain, and IsEnd does not skip them";
  // This read skips the remaining blanks, which is why IsEnd turns true afterwards.
  EXPECT_EQ(lexer.NextToken(token), kLexEnd);
  EXPECT_TRUE(lexer.IsEnd());
  EXPECT_TRUE(lexer.IsEndOfLine()) << "the end of the text ends the line";
  lexer.NextLine();
  EXPECT_EQ(lexer.GetLine(), 2) << "NextLine at the end does nothing";
}

TEST(LineLexerTest, NextLineSkipsToTheFirstToken) {
  const std::string text = "a\r\n   b\r\n";
  CLineLexer lexer(text.data(), static_cast<int>(text.size()), true);
  // No token has been read yet, so this drops the unread 'a'. The CR LF takes positions 1 and 2,
  // the blanks 3 to 5, and 'b' is at 6.
  lexer.NextLine();
  EXPECT_EQ(lexer.GetPosition().position, 6);
  EXPECT_FALSE(lexer.IsAtLineStart()) << "the line's blanks were skipped";
  lexer.NextLine();
  EXPECT_TRUE(lexer.IsEnd());
  EXPECT_EQ(lexer.GetLine(), 3);
}

TEST(LineLexerTest, ReadLine) {
  // The unclosed quote would be a lexical error when read as tokens; ReadLine takes it as plain
  // text.
  const std::string text = "  first \"line\r\n\r\nlast";
  CLineLexer lexer(text.data(), static_cast<int>(text.size()), true);
  std::string line;
  EXPECT_EQ(lexer.ReadLine(line), kLexOk);
  EXPECT_EQ(line, "  first \"line") << "nothing is skipped or tokenised";
  EXPECT_EQ(lexer.GetLine(), 2);
  EXPECT_TRUE(lexer.IsAtLineStart());
  // An empty line is a success with an empty string; kLexEnd comes once no text is left.
  EXPECT_EQ(lexer.ReadLine(line), kLexOk);
  EXPECT_EQ(line, "");
  EXPECT_EQ(lexer.ReadLine(line), kLexOk);
  EXPECT_EQ(line, "last") << "a last line without CR LF is returned whole";
  EXPECT_EQ(lexer.GetLine(), 3);
  EXPECT_EQ(lexer.ReadLine(line), kLexEnd);
}

TEST(LineLexerTest, StartsWith) {
  const std::string text = " *label\r\n";
  CLineLexer lexer(text.data(), static_cast<int>(text.size()), true);
  EXPECT_FALSE(lexer.StartsWith("*")) << "blanks are not skipped";
  // Called for its side effect: it skips the leading blank and moves the position from 0 to 1.
  lexer.IsEndOfLine();
  EXPECT_TRUE(lexer.StartsWith("*"));
  EXPECT_TRUE(lexer.StartsWith("*label\r\n"));
  EXPECT_TRUE(lexer.StartsWith(""));
  EXPECT_FALSE(lexer.StartsWith("*lab3"));
  EXPECT_FALSE(lexer.StartsWith("*label\r\n+")) << "a prefix cut off by the end of the text does not match";
  EXPECT_EQ(lexer.GetPosition().position, 1) << "nothing is consumed";
}

TEST(LineLexerTest, PositionsLeaveLineStartAndCommentAlone) {
  const std::string text = "a b\r\nc";
  CLineLexer lexer(text.data(), static_cast<int>(text.size()), true);
  std::string token;
  lexer.NextToken(token);
  const TokenPosition afterA = lexer.GetPosition();
  // Peeking leaves "b" in place, so SkipToken is what moves past it.
  EXPECT_EQ(lexer.PeekToken(token), kTokenIdentifier);
  EXPECT_EQ(token, "b");
  lexer.SkipToken();
  EXPECT_EQ(lexer.NextToken(token), kLexEndOfLine);
  // Going back to the position after "a" makes "b" readable again, even though the end of the line
  // was already reported.
  lexer.SetPosition(afterA);
  EXPECT_EQ(lexer.NextToken(token), kTokenIdentifier);
  EXPECT_EQ(token, "b");
}

TEST(LineLexerTest, NeverLooksPastTheEnd) {
  struct Case {
    std::string memory;
    int length;
    Items lines;
  };
  const Case cases[] = {
      {"a\r\n", 2, {"1: 129:a |3"}},  {"a//\r\n", 3, {"1: 129:a |5"}},       {"a/*\r\n", 2, {"1: 129:a 133:/ |2"}},
      {"a /*\r", 5, {"1: 129:a |2"}}, {"a\x83\x5C", 2, {"1: 129:a\x83 |2"}},
  };
  for (const Case& c : cases) {
    const auto buffer = ExactBuffer(c.memory, c.length);
    CLineLexer lexer(buffer.get(), c.length, true);
    EXPECT_EQ(ReadByLines(lexer), c.lines) << c.memory;
  }
  // 0x83 is the first byte of a two-byte Shift-JIS character. As the last byte of the buffer it
  // must be returned alone, without a read of the missing second byte.
  const std::string text = "x\x83";
  const auto buffer = ExactBuffer(text, 2);
  CLineLexer lexer(buffer.get(), 2, true);
  std::string line;
  EXPECT_EQ(lexer.ReadLine(line), kLexOk);
  EXPECT_EQ(line, text);
}

TEST(LineLexerTest, NegativeLengthIsAnInternalError) {
  // Must exist before SetText is called, so that the error's message box is recorded here and can
  // be checked.
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CLineLexer lexer;
  EXPECT_THROW(lexer.SetText("abc", -2, true), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10322);
  EXPECT_EQ(boxes.Boxes()[0].line, 438);
  // Clears the report made above so that it does not carry over into later tests.
  ResetErrorReportsForTest();
}

}  // namespace
