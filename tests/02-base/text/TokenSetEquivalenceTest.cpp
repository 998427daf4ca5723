// A script read through the lexer and its TOKENSET form read through a token list answer every reader alike,
// except where a token list is documented to differ from a lexer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/TokenList.h"
#include "02-base/text/TokenSetFile.h"

namespace {

// Comments, CR LF with lone LF inside literals and comments, escapes, Shift-JIS with 0x5C trail bytes, bytes that
// are no valid CP932 (a lead byte before '/'), numbers, operators.
const std::vector<std::string> kCorpus = {
    "// header\r\na = 1; /* block\r\n over \x83\x5C lines */ b\r\n\r\n",
    "x = \"one\nline\" // lone LF\n still a comment\r\ny\r\n",
    "\"a\\\"b\" \"c\\\\d\" '\\n' \"x\\'y\" \"\\\x83\x5C\"\r\n",
    "\x83\x5C\x83\x7C = \"\x83\x5C\x95\x5C\"; _\x8A\xBF"
    "1 += '\x83\x5C'\r\n",
    "\x88\x2F + \"\x88\x2F\" // \x88/\r\n/* \x88*/ */ z\r\n",
    "w = 12px + 123 - 1.5 * 1st;\r\n\tif (a >= b && c != d || !e) { f :: g; } $h @i #j ?k %l \\ --m++ -= *= /=\r\n",
    "last\x83",
    "",
};

CTokenList ListOf(const std::string& script) {
  CScriptLexer lexer(script, true);
  std::vector<CToken> tokens;
  EXPECT_EQ(CollectTokens(lexer, tokens), kLexEnd);
  CBinaryStream out(true);
  WriteTokenSet(out, tokens);
  CBinaryStream in(false, &out.GetData());
  CTokenList list;
  EXPECT_EQ(ReadTokenSet(in, tokens), kTokenSetOk);
  list.SetTokens(tokens);
  return list;
}

struct Answer {
  int result;
  std::string text;
  bool operator==(const Answer&) const = default;
};

// What one reader answers at the tokenizer's current position, leaving the tokenizer unmoved.
template <typename Tokenizer>
Answer Ask(const Tokenizer& at, int reader, const std::string& op) {
  Tokenizer t = at;
  std::string text;
  int result = 0;
  switch (reader) {
    case 0:
      result = t.ReadString(text);
      break;
    case 1:
      result = t.ReadChar(text);
      break;
    case 2:
      result = t.ReadIdentifier(text);
      break;
    case 3:
      result = t.ReadNumeral(text);
      break;
    case 4:
      result = t.ReadInteger(text);
      break;
    case 5:
      result = t.ReadOperator(text);
      break;
    case 6:
      result = t.PeekToken(text);
      break;
    default:
      result = t.ExpectOperator(op);
      break;
  }
  if (IsLexError(result)) {
    text.clear();  // what a failing reader leaves in its text is no answer
  }
  return {result, text};
}

TEST(TokenSetEquivalenceTest, EveryReaderAnswersAlike) {
  for (const std::string& script : kCorpus) {
    CScriptLexer lexer(script, true);
    CTokenList list = ListOf(script);
    for (int step = 0; step < 1000; ++step) {
      std::string next;
      list.PeekToken(next);
      for (int reader = 0; reader < 8; ++reader) {
        for (const std::string& op : {next, std::string("="), std::string("/")}) {
          const Answer fromText = Ask(lexer, reader, op);
          const Answer fromList = Ask(list, reader, op);
          if (reader == 3 && fromList.result == kLexMismatch && fromText.result == kLexOk) {
            // The one typed difference: a lexer reads digits as a numeral too; a list's integer token is no numeral.
            EXPECT_EQ(Ask(list, 4, op), fromText) << script;
            continue;
          }
          EXPECT_EQ(fromText, fromList) << "reader " << reader << " op " << op << " at step " << step << " of "
                                        << script;
        }
      }
      const int expectedLine = list.GetLine();
      std::string a;
      std::string b;
      const int kind = lexer.NextToken(a);
      EXPECT_EQ(list.NextToken(b), kind);
      EXPECT_EQ(a, b);
      if (IsLexError(kind)) {
        EXPECT_TRUE(lexer.IsEnd());
        EXPECT_TRUE(list.IsEnd());
        break;
      }
      EXPECT_EQ(lexer.GetLine(), expectedLine) << "the lexer's line after a token is the list's line before it";
    }
  }
}

TEST(TokenSetEquivalenceTest, LinesAreReportedDifferently) {
  const std::string script = "a /* x */\r\n\r\nb\r\n";
  CScriptLexer lexer(script, true);
  CTokenList list = ListOf(script);
  std::string text;
  lexer.NextToken(text);
  list.NextToken(text);
  EXPECT_EQ(lexer.GetLine(), 1) << "a lexer gives the line it stands on";
  EXPECT_EQ(list.GetLine(), 3) << "a list gives the line of its next token";
  lexer.NextToken(text);
  list.NextToken(text);
  EXPECT_EQ(lexer.NextToken(text), kLexEnd);
  EXPECT_EQ(list.NextToken(text), kLexEnd);
  EXPECT_EQ(lexer.GetLine(), 4);
  EXPECT_EQ(list.GetLine(), -1);
}

}  // namespace
