/*
 * Checks CTokenList, which hands out stored tokens through the same kinds of readers as a lexer
 * has. A list keeps an index into its records: a successful read moves it on by one, a peek or a
 * refusal leaves it where it is, and a position can be saved and set again. The tests build lists
 * by hand from line, kind and text, so no script or file is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "02-base/text/LexTestSupport.h"
#include "02-base/text/TokenList.h"

namespace {

using Items = std::vector<std::string>;

CTokenList MakeList(std::vector<CToken> tokens) {
  CTokenList list;
  list.SetTokens(std::move(tokens));
  return list;
}

TEST(TokenListTest, EmptyList) {
  CTokenList list;
  EXPECT_TRUE(list.IsEnd());
  // There is no next token whose line could be given, hence -1.
  EXPECT_EQ(list.GetLine(), -1);
  std::string text = "kept";
  EXPECT_EQ(list.NextToken(text), kLexEnd);
  EXPECT_EQ(list.PeekToken(text), kLexEnd);
  EXPECT_EQ(list.ReadIdentifier(text), kLexEnd);
  EXPECT_EQ(list.ExpectOperator(","), kLexEnd);
}

TEST(TokenListTest, ReplaysTokensWithTheirLines) {
  CTokenList list = MakeList({{1, kTokenIdentifier, "a"}, {3, kTokenOperator, "+="}, {3, kTokenInteger, "12"}});
  EXPECT_EQ(list.GetLine(), 1) << "the line of the next token";
  std::string text;
  EXPECT_EQ(list.PeekToken(text), kTokenIdentifier);
  EXPECT_EQ(text, "a");
  EXPECT_EQ(list.NextToken(text), kTokenIdentifier);
  EXPECT_EQ(list.GetLine(), 3);
  // The lexer's rule of the longest match has no part here: the stored text "+=" is compared as a
  // whole, and the refusal leaves the token for the calls below.
  EXPECT_EQ(list.ExpectOperator("+"), kLexMismatch) << "whole-text comparison";
  EXPECT_EQ(list.ReadString(text), kLexMismatch);
  EXPECT_EQ(list.ExpectOperator("+="), kLexOk);
  EXPECT_EQ(list.ReadNumeral(text), kLexMismatch) << "an integer is no numeral in a token list";
  EXPECT_EQ(list.ReadInteger(text), kLexOk);
  EXPECT_EQ(text, "12");
  EXPECT_TRUE(list.IsEnd());
  EXPECT_EQ(list.GetLine(), -1);
}

TEST(TokenListTest, TypedReadersTakeTheirKindOnly) {
  struct Case {
    int kind;
    // A pointer to a member function, so that each of the six readers can be tried against each of
    // the six kinds.
    int (CTokenList::*read)(std::string&);
  };
  const Case cases[] = {
      {kTokenString, &CTokenList::ReadString},         {kTokenChar, &CTokenList::ReadChar},
      {kTokenIdentifier, &CTokenList::ReadIdentifier}, {kTokenNumeral, &CTokenList::ReadNumeral},
      {kTokenInteger, &CTokenList::ReadInteger},       {kTokenOperator, &CTokenList::ReadOperator},
  };
  for (const Case& reader : cases) {
    for (const Case& token : cases) {
      // The cast is needed because braces do not allow an int variable to be narrowed to a byte.
      CTokenList list = MakeList({{1, static_cast<std::uint8_t>(token.kind), "t"}});
      std::string text;
      const int expected = reader.kind == token.kind ? kLexOk : kLexMismatch;
      EXPECT_EQ((list.*reader.read)(text), expected) << reader.kind << " reading " << token.kind;
      // Only the matching reader uses up the single token; after a refusal the list is not at its
      // end.
      EXPECT_EQ(list.IsEnd(), expected == kLexOk);
    }
  }
  // A kind outside 128-133 is kept: NextToken returns it, the typed readers refuse it.
  CTokenList odd = MakeList({{1, 200, "x"}});
  std::string text;
  EXPECT_EQ(odd.ReadOperator(text), kLexMismatch);
  EXPECT_EQ(odd.NextToken(text), 200);
}

TEST(TokenListTest, PositionsAndSkipping) {
  CTokenList list = MakeList({{1, kTokenIdentifier, "a"}, {1, kTokenIdentifier, "b"}, {2, kTokenIdentifier, "c"}});
  std::string text;
  list.NextToken(text);
  // One token has been read, so the saved index is 1 and reading from it again starts at b.
  const TokenPosition mark = list.GetPosition();
  EXPECT_EQ(mark.line, 1) << "the second word is the index";
  EXPECT_EQ(ReadAll(list), (Items{"129:b", "129:c", "end:2"}));
  list.SetPosition(mark);
  EXPECT_EQ(ReadAll(list), (Items{"129:b", "129:c", "end:2"}));

  list.SkipToken();
  list.SkipToken();
  EXPECT_EQ(list.NextToken(text), kLexEnd) << "skipping past the end";
  EXPECT_TRUE(list.IsEnd());

  // Unlike the lexer, which pulls a negative offset to the start, the list treats a negative index
  // as its end.
  list.SetPosition({0, -4});
  EXPECT_TRUE(list.IsEnd()) << "an index before the first token reads nothing";
  EXPECT_EQ(list.NextToken(text), kLexEnd);
  list.SetPosition({0, 0});
  list.SkipToken();
  EXPECT_EQ(list.PeekToken(text), kTokenIdentifier);
  EXPECT_EQ(text, "b");
}

}  // namespace
