/*
 * Runs expression texts through the script lexer and the parser and checks the tree's printed
 * source, the error code, the next unread token and the recorded message boxes. The printed source
 * puts operators in parentheses, so one string comparison settles both precedence and
 * associativity. ParseText clears the boxes before it parses, so a box check after it sees that
 * parse alone. The later tests go on through Compile to evaluation in the fixture's environment.
 */
#include <gtest/gtest.h>

#include <string>

#include "02-base/text/ScriptLexer.h"
#include "02-base/text/TokenList.h"
#include "05-script/CExprParser.h"
#include "ExprTestSupport.h"

namespace {

class ExprParserTest : public ExprTest {
 protected:
  struct Parsed {
    std::string source;  // of the tree, "" without one
    int errorCode;
    std::string next;  // the token after the expression, still unread
  };

  // Reads the next token only after the parse, so next is what the parser left in the lexer, or
  // empty when nothing was left. A failed parse gives a null root, which becomes an empty source.
  Parsed ParseText(const std::string& text) {
    CScriptLexer lexer(text, true);
    CExprParser parser;
    boxes_.Clear();
    const CExprNodePtr root = parser.Parse(lexer);
    Parsed parsed{root != nullptr ? root->GetSourceText() : "", parser.GetErrorCode(), ""};
    lexer.NextToken(parsed.next);
    return parsed;
  }
};

TEST_F(ExprParserTest, BindingAndSourceText) {
  // "1 - 2 - 3" groups from the left, while "$a = $b = 3" groups from the right. Parentheses in
  // the text leave no node, so "($a)" prints as "$a". Command arguments print in name order,
  // whatever the written order. In "#abc" a digit becomes the high half of its channel: a gives 10
  // * 16 = 160, b 176 and c 192.
  const std::pair<const char*, const char*> cases[] = {
      {"$a = $b = 3", "($a=($b=3))"},
      {"1 - 2 - 3", "((1-2)-3)"},
      {"$a + $b * 2", "($a+($b*2))"},
      {"$a * $b / 2 + 1", "((($a*$b)/2)+1)"},
      {"$a || $b && $c", "($a||($b&&$c))"},
      {"$a == $b || $c != $d", "(($a==$b)||($c!=$d))"},
      {"1 + 2 > 3 - 4", "((1+2)>(3-4))"},
      {"$a * $b + $c * $d - $e / 2", "((($a*$b)+($c*$d))-($e/2))"},
      {"$a < $b && $c >= $d || $e", "((($a<$b)&&($c>=$d))||$e)"},
      {"$a || $b + 1 <= 2 && $c", "($a||((($b+1)<=2)&&$c))"},
      {"$c ? 1 : ($d ? 2 : 3)", "($c?1:($d?2:3))"},
      {"$c || $d ? $a : 2", "(($c||$d)?$a:2)"},
      {"-5", "(-5)"},
      {"!!$b", "(!(!$b))"},
      {"!$a == $b", "((!$a)==$b)"},
      {"-$a * +2", "((-$a)*(+2))"},
      {"$x++", "($x++)"},
      {"--$x", "(--$x)"},
      {"++ ++$x", "(++(++$x))"},
      {"-$x--", "(-($x--))"},
      {"$a += 1", "($a+=1)"},
      {"$a -= $b *= 2", "($a-=($b*=2))"},
      {"($a)", "$a"},
      {"(($a + 1)) * 2", "(($a+1)*2)"},
      {"$::x + $m::y", "($<global>::x+$m::y)"},
      {"$v[1].name.m(1, $i)[0]", "$v[1].name.m(1,$i)[0]"},
      {"foo()", "foo()"},
      {"m::f(1, 2)", "m::f(1,2)"},
      {"::f()", "<global>::f()"},
      {"RGB(1, 2, 3)", "RGB(1,2,3)"},
      {"red", "RGBA(255,0,0,255)"},
      {"true && false", "(true&&false)"},
      {"5% + 2.5", "(5.0%+2.5)"},
      {"\"a b\" + \"c\"", "(\"a b\"+\"c\")"},
      {"@Cmd(b = 1, a = $x + 2)", "@Cmd(a=($x+2),b=1)"},
      {"@Cmd()", "@Cmd()"},
      {"{}", "{}"},
      {"{1, {2.5}, \"s\"}", "{1,{2.5},\"s\"}"},
      {"#abc // a comment", "RGBA(160,176,192,255)"},
  };
  for (const auto& [text, source] : cases) {
    EXPECT_EQ(ParseText(text).source, source) << text;
  }
}

TEST_F(ExprParserTest, TokensLeftAfterTheExpressionStayUnread) {
  struct Case {
    const char* text;
    const char* source;
    int code;
    const char* next;
  };
  // Comparisons and equalities share one level that takes a single operator, so "$a < $b < $c"
  // ends after "($a<$b)" and leaves the second "<". A conditional needs parentheses to be the last
  // branch of another one, otherwise its "?" stays unread. In "5 % 3" the sign belongs to the 5 as
  // a percentage.
  const Case cases[] = {
      {"$a < $b < $c", "($a<$b)", CExprParser::kErrorTokensLeft, "<"},
      {"$a < $b && $c < $d == $e", "(($a<$b)&&($c<$d))", CExprParser::kErrorTokensLeft, "=="},
      {"$a + $b < $c * $d != $e", "(($a+$b)<($c*$d))", CExprParser::kErrorTokensLeft, "!="},
      {"$c ? 1 : $d ? 2 : 3", "($c?1:$d)", CExprParser::kErrorTokensLeft, "?"},
      {"$x++ ++", "($x++)", CExprParser::kErrorTokensLeft, "++"},
      {"1 + 2; next", "(1+2)", CExprParser::kErrorTokensLeft, ";"},
      {"5 % 3", "5.0%", CExprParser::kErrorTokensLeft, "3"},
      {"1 + 2", "(1+2)", CExprParser::kErrorNone, ""},
  };
  for (const Case& c : cases) {
    const Parsed parsed = ParseText(c.text);
    EXPECT_EQ(parsed.source, c.source) << c.text;
    EXPECT_EQ(parsed.errorCode, c.code) << c.text;
    EXPECT_EQ(parsed.next, c.next) << c.text;
    // Left-over tokens are not a syntax error: the tree is kept and no box appears, so the caller
    // decides what may follow.
    EXPECT_TRUE(boxes_.Boxes().empty()) << c.text;
  }
  const std::string lexerText = "$a $b";
  CScriptLexer lexer(lexerText, true);
  CExprParser parser;
  ASSERT_NE(parser.Parse(lexer), nullptr);
  EXPECT_TRUE(parser.HasError());
  EXPECT_EQ(parser.GetErrorText(), Sjis("式を完全に解析できませんでした"));
  // Fifteen characters of two bytes each in Shift-JIS.
  EXPECT_EQ(parser.GetErrorText().size(), 30u);
}

TEST_F(ExprParserTest, SyntaxErrorsReportTheirLine) {
  // The number is the line carried by the box, so it tells which check refused the text. "(1" and
  // "(1;" share 568, as a missing bracket is reported alike at the end and at a wrong token.
  // Argument lists differ: a second number in "f(1 2)" gives 721, the wrong operator in "f(1;"
  // 725.
  const std::pair<const char*, int> cases[] = {
      {"\"open", 141},  {"$c ? 1 2", 203}, {"$a.", 474},          {"$a.1", 474},    {"$a.m(1 2)", 498},
      {"$a.m(1;", 502}, {"$v[1", 536},     {"$v[1;", 536},        {"(1", 568},      {"(1;", 568},
      {"$", 645},       {"$::1", 645},     {"$m::", 654},         {"m::1", 676},    {"::1", 695},
      {"foo", 708},     {"m::f", 708},     {"f(1 2)", 721},       {"f(1;", 725},    {"@1", 745},
      {"@C", 752},      {"@C(1", 767},     {"@C(a=1, a=2)", 772}, {"@C(a 1)", 777}, {"@C(a=1;", 795},
      {"{1;", 834},     {"{1 2", 834},
  };
  for (const auto& [text, line] : cases) {
    const Parsed parsed = ParseText(text);
    EXPECT_EQ(parsed.errorCode, CExprParser::kErrorAborted) << text;
    EXPECT_EQ(parsed.source, "") << text;
    EXPECT_EQ(BoxLines(), (std::vector<std::pair<int, int>>{{20674, line}})) << text;
    EXPECT_EQ(boxes_.Boxes().at(0).title, "Sintax Error") << text;
  }
  // Literal errors carry the literal reader's own lines.
  ParseText("{1,}");
  // The comma calls for another element, so the closing brace is handed to the literal reader.
  EXPECT_EQ(BoxLines(), (std::vector<std::pair<int, int>>{{20570, 352}}));
  ParseText("1 + 007");
  EXPECT_EQ(BoxLines(), (std::vector<std::pair<int, int>>{{20570, 303}}));
  // A character token is a string only where the caller allows it.
  ParseText("'c'");
  EXPECT_EQ(BoxLines(), (std::vector<std::pair<int, int>>{{20570, 35}}));
  const std::string lexerText = "'c' + \"d\"";
  CScriptLexer lexer(lexerText, true);
  // The flag admits character tokens as strings, and they print with double quotes like the string
  // beside them.
  CExprParser parser(true);
  const CExprNodePtr root = parser.Parse(lexer);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetSourceText(), "(\"c\"+\"d\")");
}

TEST_F(ExprParserTest, APreTokenisedScriptParsesAlike) {
  const std::string text = "@Go(a = ($a + 1.5) * -2, b = #abc) ; rest";
  CScriptLexer lexer(text, true);
  std::vector<CToken> tokens;
  std::string token;
  // Stops at the first kind below kTokenInteger, which is not stored. GetLine is asked after
  // NextToken, so it belongs to the token just read.
  for (int kind = lexer.NextToken(token); kind >= kTokenInteger; kind = lexer.NextToken(token)) {
    tokens.push_back({lexer.GetLine(), static_cast<std::uint8_t>(kind), token});
  }
  CTokenList list;
  list.SetTokens(tokens);
  CExprParser parser;
  const CExprNodePtr root = parser.Parse(list);
  ASSERT_NE(root, nullptr);
  // The same text read straight from a lexer is the reference. ParseText uses its own parser, so
  // the error code checked next still belongs to the list.
  EXPECT_EQ(root->GetSourceText(), ParseText(text).source);
  EXPECT_EQ(parser.GetErrorCode(), CExprParser::kErrorTokensLeft);
  EXPECT_EQ(list.NextToken(token), kTokenOperator);
  EXPECT_EQ(token, ";");
}

TEST_F(ExprParserTest, AnEmptyTextIsRefusedBeforeParsing) {
  CExprParser parser;
  EXPECT_EQ(AbortBoxes([&] { ParseExpressionText(parser, ""); }), (std::vector<Box>{{"Sintax Error", 20674, 47}}));
}

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += piece;
  }
  return text;
}

TEST_F(ExprParserTest, NestingIsBoundedAt256Levels) {
  const int limit = CExprParser::kMaxNesting;
  struct Case {
    std::string deepest;  // limit levels: parses
    std::string deeper;   // one more: the parser's error line
  };
  const auto parens = [](int n) { return Repeat("(", n) + "1" + Repeat(")", n); };
  // The space keeps two minus signs from being read as one "--".
  const auto negations = [](int n) { return Repeat("- ", n) + "1"; };
  const auto increments = [](int n) { return Repeat("++", n) + "$x"; };
  const auto commands = [](int n) { return Repeat("@C(a=", n) + "1" + Repeat(")", n); };
  const auto lists = [](int n) { return Repeat("{", n) + "1" + Repeat("}", n); };
  const auto calls = [](int n) { return Repeat("f(", n) + "1" + Repeat(")", n); };
  const auto members = [](int n) { return "$s" + Repeat(".m", n); };
  const auto assignments = [](int n) { return Repeat("$a=", n) + "1"; };
  // Each row takes one construct to the limit and one level past it, so a construct that did not
  // count its depth would show up by parsing the deeper text.
  const Case cases[] = {
      {parens(limit), parens(limit + 1)},         {negations(limit), negations(limit + 1)},
      {increments(limit), increments(limit + 1)}, {commands(limit), commands(limit + 1)},
      {lists(limit), lists(limit + 1)},           {calls(limit), calls(limit + 1)},
      {members(limit), members(limit + 1)},       {assignments(limit), assignments(limit + 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseText(c.deepest).errorCode, CExprParser::kErrorNone) << c.deepest.substr(0, 12);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(ParseText(c.deeper).errorCode, CExprParser::kErrorAborted) << c.deeper.substr(0, 12);
    EXPECT_EQ(BoxLines(), (std::vector<std::pair<int, int>>{{20674, 900}})) << c.deeper.substr(0, 12);
  }
  // Far deeper text ends the same way, without exhausting the stack.
  EXPECT_EQ(ParseText(Repeat("(", 200000)).errorCode, CExprParser::kErrorAborted);
  EXPECT_EQ(ParseText(Repeat("! ", 200000) + "1").errorCode, CExprParser::kErrorAborted);
}

// A flat chain of operators is no nesting: thousands of terms compile, print and evaluate, also inside a
// structure nested to the limit.
TEST_F(ExprParserTest, FlatOperatorChainsOfAnyLengthCompileAndRun) {
  const int terms = 5000;
  const CScriptExpr sum = Compile("1" + Repeat("+1", terms - 1));
  ASSERT_FALSE(sum.IsEmpty());
  EXPECT_EQ(sum.EvaluateValue(env_).GetInt(), terms);
  // Grouping from the left puts the opening brackets first; three terms would print as
  // "((1+1)+1)".
  EXPECT_EQ(sum.ToString(), Repeat("(", terms - 1) + "1" + Repeat("+1)", terms - 1));
  EXPECT_TRUE(sum.GetRoot()->IsConstant());
  EXPECT_EQ(Compile("\"a\"" + Repeat("+\"b\"", 3000)).EvaluateValue(env_).GetString(), "a" + std::string(3000, 'b'));
  // 6 - 2999 * 6 = 6 - 17994 = -17988.
  EXPECT_EQ(Compile("2*3" + Repeat("-2*3", 2999) + " == -17988").EvaluateValue(env_).GetBool(), true);
  const int limit = CExprParser::kMaxNesting;
  // The chain has 3001 ones inside limit - 1 brackets, so it would pass the limit if each "+" took
  // a level.
  EXPECT_EQ(
      Compile(Repeat("(", limit - 1) + "1" + Repeat("+1", 3000) + Repeat(")", limit - 1)).EvaluateValue(env_).GetInt(),
      3001);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ExprParserTest, CompileExpressionLeavesTheRestToTheCaller) {
  const std::string lexerText = "1 + 2, next";
  CScriptLexer lexer(lexerText, true);
  const CScriptExpr expression = CompileExpression(lexer, env_);
  // A usable handle and an error text come together: the expression is complete, and the text says
  // that tokens follow it.
  ASSERT_FALSE(expression.IsEmpty());
  EXPECT_EQ(expression.ToString(), "(1+2)");
  EXPECT_EQ(env_.GetErrorText(), Sjis("式を完全に解析できませんでした"));
  std::string token;
  EXPECT_EQ(lexer.NextToken(token), kTokenOperator);
  EXPECT_EQ(token, ",");

  // A whole text must be used up.
  EXPECT_TRUE(Compile("1 2").IsEmpty());
  // Here the left-over token makes the compile fail, and the message is followed by a line break
  // and the text as written.
  EXPECT_EQ(env_.GetErrorText(), Sjis("式を完全に解析できませんでした") + "\n1 2");
  EXPECT_FALSE(Compile("1 + 2").IsEmpty());
  // A successful compile empties the error text left by the one before.
  EXPECT_EQ(env_.GetErrorText(), "");
}

}  // namespace
