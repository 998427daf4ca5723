#pragma once

#include <string>
#include <string_view>

#include "02-base/text/Tokenizer.h"
#include "05-script/CExprNode.h"
#include "05-script/ScriptOperators.h"

class CTokenizer;
class CExprCallNode;

// Builds the tree of one expression from any token source. Only the shape is decided here; static types come
// afterwards (MakeScriptExpr), literal text goes through ParseScriptLiteral. Loosest binding first:
//   assignment   = += -= *= /=  (right-associative)
//   conditional  c ? a : b      (all three parts at the "||" level)
//   ||   &&                     (left-associative)
//   == != > < >= <=             (at most one per level)
//   + -   * /                   (left-associative)
//   ! + - (prefix)   ++ -- (prefix, or one suffix)
//   .member  .method(...)  [index]  (...)
//   $variable  @Command(a = ...)  {list}  function(...)  literals
// A syntax error is a fatal "Sintax Error" report; Parse then gives no tree and error code 3. Expressions nested
// deeper than kMaxNesting levels are such an error too (line 900); a flat chain of operators, a + b + c + ..., is
// no nesting however long it is.
class CExprParser {
 public:
  static constexpr int kErrorNone = 0;
  static constexpr int kErrorTokensLeft = 2;
  static constexpr int kErrorAborted = 3;
  static constexpr int kMaxNesting = 256;

  explicit CExprParser(bool allowCharacter = false) : allowCharacter_(allowCharacter) {}
  CExprParser(const CExprParser&) = delete;
  CExprParser& operator=(const CExprParser&) = delete;

  // The root of the tree, or none after a syntax error. The token after the expression is peeked, not consumed:
  // the caller reads on from it. Tokens left before the end are error code 2, with the tree returned all the same.
  CExprNodePtr Parse(CTokenizer& tokens);

  bool HasError() const { return error_; }
  int GetErrorCode() const { return errorCode_; }
  const std::string& GetErrorText() const { return errorCode_ == kErrorTokensLeft ? IncompleteText() : errorText_; }

 private:
  class NestingGuard;

  // The error text of tokens left after the expression, one shared copy.
  static const std::string& IncompleteText();

  void Advance();
  // Compared byte by byte in place: operators are one or two bytes, and this runs for every token.
  bool IsOperator(std::string_view op) const {
    if (kind_ != kTokenOperator || text_.size() != op.size()) {
      return false;
    }
    for (std::size_t i = 0; i < op.size(); ++i) {
      if (text_[i] != op[i]) {
        return false;
      }
    }
    return true;
  }
  bool IsIdentifier() const;

  CExprNodePtr ParseNested();
  CExprNodePtr ParseAssignment();
  CExprNodePtr ParseConditional();
  // The binary operators that bind at least as tightly as minLevel, by precedence climbing over the operator
  // levels ("||" loosest): left-associative, and at most one comparison in a row.
  CExprNodePtr ParseBinary(int minLevel);
  CExprNodePtr ParseUnary();
  CExprNodePtr ParseIncrement();
  CExprNodePtr ParsePostfix();
  CExprNodePtr ParseParenthesised();
  CExprNodePtr ParsePrimary();
  CExprNodePtr ParseVariable();
  CExprNodePtr ParseCommandLiteral();
  CExprNodePtr ParseList();
  CExprNodePtr ParseCall(std::string name, std::string qualifier);
  CExprNodePtr ParseLiteral();

  struct ArgumentLines {
    int argument;     // an argument failed
    int noOperator;   // no operator after an argument
    int badOperator;  // an operator other than ")" or ","
  };
  // From the current "(" to the closing ")", consumed; each argument goes to add.
  template <class Add>
  void ParseArguments(const ArgumentLines& lines, Add add);

  // The node, refused when its tree has grown too deep.
  CExprNodePtr Checked(CExprNodePtr node) const;

  bool allowCharacter_;
  std::string text_;
  int kind_ = 1;
  bool error_ = false;
  bool end_ = false;
  int errorCode_ = kErrorNone;
  std::string errorText_;
  CTokenizer* tokens_ = nullptr;
  int nesting_ = 0;
  // The current token as an operator, worked out once when it is peeked: its binary level (0 for none) and codes
  // (0 for none).
  int binaryLevel_ = 0;
  BinaryOperator binary_ = BinaryOperator::Add;
  int assign_ = 0;
  int unary_ = 0;
};

// Parses a whole text with a comment-reading script lexer. An empty text is a fatal "Sintax Error".
CExprNodePtr ParseExpressionText(CExprParser& parser, const std::string& text);
