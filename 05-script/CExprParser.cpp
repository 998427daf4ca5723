/*
 * Builds an expression tree by recursive descent with one token of look-ahead. Parse loads the
 * first token and enters at assignment; each level calls the next tighter one, down through
 * conditional, binary, unary, increment and postfix to the primaries. Advance keeps the current
 * token's kind, text and operator roles in members that all levels read, so a level must copy what
 * it needs before advancing. Syntax errors leave by exception and end in Parse. Recursion is
 * bounded by NestingGuard, the height of the finished tree by Checked.
 */
#include "05-script/CExprParser.h"

#include <string_view>

#include "01-platform/CodePage.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/OperatorTable.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/CCallRecord.h"
#include "05-script/ExprAccessNodes.h"
#include "05-script/ExprCallNodes.h"
#include "05-script/ExprOperatorNodes.h"
#include "05-script/ExprValueNodes.h"
#include "05-script/ScriptLiteral.h"

namespace {

constexpr int kExprParserFileId = 20674;
// The kind of the current token before the first one is peeked.
constexpr int kNoToken = 1;
// Lines of the reports.
constexpr int kLineEmptyText = 47;
constexpr int kLineTokenError = 141;
// Nesting deeper than kMaxNesting: a line of its own, after every line of the grammar's reports.
constexpr int kLineTooDeep = 900;

// Does not return, so callers carry on as if their check had passed; the number tells the failed
// checks apart.
[[noreturn]] void Fail(int line) { RaiseSintaxError(kExprParserFileId, line); }

// Binding levels of the binary operators, loosest first.
constexpr int kLevelOr = 1;
constexpr int kLevelAnd = 2;
constexpr int kLevelComparison = 3;
constexpr int kLevelAdditive = 4;
constexpr int kLevelMultiplicative = 5;

// What an operator token can be in an expression: a binary operator with its level, an assignment, a prefix.
struct ExprOperatorClass {
  // Zero in binaryLevel, assign or unary means the token cannot play that role. Levels therefore
  // start at 1, and an assign or unary code of 0 would read as absent.
  int binaryLevel = 0;
  BinaryOperator binary = BinaryOperator::Add;
  int assign = 0;
  int unary = 0;
};

// Plus and minus get both a binary and a prefix role, and the parser's position picks one: in $a -
// -$b the first minus joins and the second negates. Tokens such as ++ or ? get no role at all; the
// levels that want them compare the text.
ExprOperatorClass ClassifyExprOperator(std::string_view text) {
  ExprOperatorClass c;
  const auto binary = [&c](int level, BinaryOperator code) {
    c.binaryLevel = level;
    c.binary = code;
  };
  if (text.size() == 1) {
    switch (text[0]) {
      case '+':
        binary(kLevelAdditive, BinaryOperator::Add);
        c.unary = static_cast<int>(UnaryOperator::Plus);
        break;
      case '-':
        binary(kLevelAdditive, BinaryOperator::Subtract);
        c.unary = static_cast<int>(UnaryOperator::Negate);
        break;
      case '*':
        binary(kLevelMultiplicative, BinaryOperator::Multiply);
        break;
      case '/':
        binary(kLevelMultiplicative, BinaryOperator::Divide);
        break;
      case '>':
        binary(kLevelComparison, BinaryOperator::Greater);
        break;
      case '<':
        binary(kLevelComparison, BinaryOperator::Less);
        break;
      case '!':
        c.unary = static_cast<int>(UnaryOperator::Not);
        break;
      case '=':
        c.assign = static_cast<int>(AssignOperator::Assign);
        break;
      default:
        break;
    }
  } else if (text.size() == 2) {
    const char first = text[0];
    if (text[1] == '=') {
      switch (first) {
        case '=':
          binary(kLevelComparison, BinaryOperator::Equal);
          break;
        case '!':
          binary(kLevelComparison, BinaryOperator::NotEqual);
          break;
        case '>':
          binary(kLevelComparison, BinaryOperator::GreaterEqual);
          break;
        case '<':
          binary(kLevelComparison, BinaryOperator::LessEqual);
          break;
        case '+':
          c.assign = static_cast<int>(AssignOperator::AddAssign);
          break;
        case '-':
          c.assign = static_cast<int>(AssignOperator::SubtractAssign);
          break;
        case '*':
          c.assign = static_cast<int>(AssignOperator::MultiplyAssign);
          break;
        case '/':
          c.assign = static_cast<int>(AssignOperator::DivideAssign);
          break;
        default:
          break;
      }
    } else if (text == "||") {
      binary(kLevelOr, BinaryOperator::Or);
    } else if (text == "&&") {
      binary(kLevelAnd, BinaryOperator::And);
    }
  }
  return c;
}

}  // namespace

const std::string& CExprParser::IncompleteText() {
  // Converted once, on the first call; the reference stays valid afterwards.
  static const std::string text = platform::Utf8ToCp932("式を完全に解析できませんでした");
  return text;
}

// Counts one level of nesting (a parenthesis, an argument, a prefix operator, ...) while it lives.
class CExprParser::NestingGuard {
 public:
  explicit NestingGuard(CExprParser& parser) : parser_(parser) {
    // Tested before counting: when a constructor throws, the destructor does not run, so a count
    // raised first would never be taken back.
    if (parser_.nesting_ >= kMaxNesting) {
      Fail(kLineTooDeep);
    }
    ++parser_.nesting_;
  }
  ~NestingGuard() { --parser_.nesting_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  CExprParser& parser_;
};

CExprNodePtr CExprParser::Parse(CTokenizer& tokens) {
  // Every parse starts from a clean state, so one parser can serve many texts, also after a failed
  // one.
  kind_ = kNoToken;
  error_ = false;
  errorCode_ = kErrorNone;
  errorText_.clear();
  end_ = false;
  nesting_ = 0;
  tokens_ = &tokens;
  CExprNodePtr root;
  try {
    Advance();
    root = ParseAssignment();
  } catch (const CException& e) {
    // A syntax error has shown its report already; the report's exception ends the parse.
    tokens_ = nullptr;
    error_ = true;
    errorText_ = e.GetMessage();
    errorCode_ = kErrorAborted;
    return nullptr;
  }
  tokens_ = nullptr;
  // Leftover tokens set the error but the tree is still returned, so a non-null result alone does
  // not mean success. For 1 < 2 < 3 the caller gets the tree of 1 < 2 together with
  // kErrorTokensLeft.
  if (!end_) {
    error_ = true;
    errorCode_ = kErrorTokensLeft;
  }
  return root;
}

void CExprParser::Advance() {
  // The current token is only peeked and stays in the tokenizer until the next Advance, which lets
  // ParseLiteral hand the stream over at that very token.
  if (kind_ != kNoToken) {
    tokens_->SkipToken();
  }
  kind_ = tokens_->PeekToken(text_);
  // A token that is no operator gets all roles zero, which wipes those of the token before it.
  const ExprOperatorClass classified = kind_ == kTokenOperator ? ClassifyExprOperator(text_) : ExprOperatorClass{};
  binaryLevel_ = classified.binaryLevel;
  binary_ = classified.binary;
  assign_ = classified.assign;
  unary_ = classified.unary;
  if (kind_ == kLexEnd) {
    end_ = true;
  } else if (kind_ == kLexMismatch) {
    Fail(kLineTokenError);
  }
}

bool CExprParser::IsIdentifier() const { return kind_ == kTokenIdentifier; }

// Nesting alone does not bound the tree: a chain like 1 + 2 + 3 is joined in a loop, without
// deeper recursion, yet each operator adds a level (1 + 2 has depth 1, the whole chain 2). Each
// operator node is therefore tested as it is built, and a refused one is freed as the exception
// unwinds.
CExprNodePtr CExprParser::Checked(CExprNodePtr node) const {
  if (node != nullptr && node->GetDepth() > kMaxNesting) {
    Fail(kLineTooDeep);
  }
  return node;
}

// Starts again at the loosest level, so an argument, index, list element or parenthesis may itself
// hold an assignment. Each such step costs one level of nesting.
CExprNodePtr CExprParser::ParseNested() {
  NestingGuard guard(*this);
  return ParseAssignment();
}

CExprNodePtr CExprParser::ParseAssignment() {
  CExprNodePtr target = ParseConditional();
  if (target == nullptr || assign_ == 0) {
    return target;
  }
  // Saved before Advance replaces assign_ with the next token's role.
  const auto code = static_cast<AssignOperator>(assign_);
  Advance();
  // Parsing the value as a whole assignment groups to the right: $a = $b = 3 becomes $a = ($b =
  // 3).
  CExprNodePtr value = ParseNested();
  if (value == nullptr) {
    return nullptr;
  }
  return Checked(std::make_unique<CExprAssignNode>(code, std::move(target), std::move(value)));
}

// All three parts are read at the || level, so a conditional or assignment inside one needs
// parentheses. In $a ? 1 : $b ? 2 : 3 the else part is just $b, and the second ? is left over as
// an error.
CExprNodePtr CExprParser::ParseConditional() {
  CExprNodePtr condition = ParseBinary(kLevelOr);
  if (condition == nullptr || !IsOperator("?")) {
    return condition;
  }
  Advance();
  CExprNodePtr thenPart = ParseBinary(kLevelOr);
  if (thenPart == nullptr) {
    Fail(197);
  }
  if (!IsOperator(":")) {
    Fail(203);
  }
  Advance();
  CExprNodePtr elsePart = ParseBinary(kLevelOr);
  if (elsePart == nullptr) {
    Fail(213);
  }
  return Checked(
      std::make_unique<CExprConditionalNode>(std::move(condition), std::move(thenPart), std::move(elsePart)));
}

// Joins operators of at least minLevel, reading each right operand one level tighter. 1 + 2 * 3
// reads its right side at level 5, which takes 2 * 3 whole; in 1 - 2 - 3 that side stops at 2, and
// the loop gives (1 - 2) - 3. The level rises with every call, so this recursion needs no guard.
CExprNodePtr CExprParser::ParseBinary(int minLevel) {
  CExprNodePtr left = ParseUnary();
  // The level of the operator joined last; the right operand took every tighter one, so an operator after it is
  // of that level or looser, unless a tighter level stopped at a second comparison, which is left for the caller.
  int lastLevel = kLevelMultiplicative + 1;
  while (left != nullptr && binaryLevel_ >= minLevel) {
    const int level = binaryLevel_;
    // Comparisons do not chain. In $a && 1 < 2 < 3 the inner call stops at the second <, and the
    // outer loop, having just joined at level 2, sees level 3 and stops too; without the first
    // test it would build ($a && 1 < 2) < 3.
    if (level > lastLevel || (level == kLevelComparison && lastLevel == kLevelComparison)) {
      break;
    }
    const BinaryOperator code = binary_;
    Advance();
    CExprNodePtr right = ParseBinary(level + 1);
    if (right == nullptr) {
      return nullptr;
    }
    left = Checked(std::make_unique<CExprBinaryNode>(code, std::move(left), std::move(right)));
    lastLevel = level;
  }
  return left;
}

CExprNodePtr CExprParser::ParseUnary() {
  if (unary_ == 0) {
    return ParseIncrement();
  }
  const auto code = static_cast<UnaryOperator>(unary_);
  Advance();
  NestingGuard guard(*this);
  // Calls itself, not ParseNested, so a prefix takes only the operand next to it: -$a * $b is
  // (-$a) * $b, and !-$a is !(-$a). The guard bounds long runs of prefixes.
  CExprNodePtr operand = ParseUnary();
  if (operand == nullptr) {
    return nullptr;
  }
  return Checked(std::make_unique<CExprUnaryNode>(code, std::move(operand)));
}

// Postfix binds tighter than prefix, so ++$a++ reads as ++($a++). Only one postfix operator is
// taken; a second one stays unread.
CExprNodePtr CExprParser::ParseIncrement() {
  if (IsOperator("++") || IsOperator("--")) {
    const IncrementOperator code = IsOperator("++") ? IncrementOperator::PreIncrement : IncrementOperator::PreDecrement;
    Advance();
    NestingGuard guard(*this);
    CExprNodePtr operand = ParseIncrement();
    if (operand == nullptr) {
      return nullptr;
    }
    return Checked(std::make_unique<CExprIncrementNode>(code, std::move(operand)));
  }
  CExprNodePtr operand = ParsePostfix();
  if (operand == nullptr || !(IsOperator("++") || IsOperator("--"))) {
    return operand;
  }
  const IncrementOperator code = IsOperator("++") ? IncrementOperator::PostIncrement : IncrementOperator::PostDecrement;
  Advance();
  return Checked(std::make_unique<CExprIncrementNode>(code, std::move(operand)));
}

template <class Add>
void CExprParser::ParseArguments(const ArgumentLines& lines, Add add) {
  // Entered with the opening parenthesis as current token; returns with the token after the
  // closing one. Only an empty list may close at once, since after a comma the loop requires
  // another argument.
  Advance();
  if (IsOperator(")")) {
    Advance();
    return;
  }
  for (;;) {
    CExprNodePtr argument = ParseNested();
    if (argument == nullptr) {
      Fail(lines.argument);
    }
    add(std::move(argument));
    // Two different reports: f($a b) has no operator after the argument, while f($a = 1 ] has one
    // that is neither a comma nor a closing parenthesis.
    if (kind_ != kTokenOperator) {
      Fail(lines.noOperator);
    }
    if (IsOperator(")")) {
      Advance();
      return;
    }
    if (!IsOperator(",")) {
      Fail(lines.badOperator);
    }
    Advance();
  }
}

CExprNodePtr CExprParser::ParsePostfix() {
  // Each accessor wraps the object built so far, so $a.b[1].c() calls c on element 1 of member b
  // of $a. The chain grows in a loop, and only Checked limits its length.
  CExprNodePtr object = ParseParenthesised();
  while (object != nullptr) {
    if (IsOperator(".")) {
      Advance();
      if (!IsIdentifier()) {
        Fail(474);
      }
      std::string name = text_;
      Advance();
      // The token after the name decides between a method call and a member; the name was copied
      // because Advance overwrites text_.
      if (IsOperator("(")) {
        auto method = std::make_unique<CExprMethodNode>(std::move(object), std::move(name));
        ParseArguments({494, 498, 502}, [&method](CExprNodePtr arg) { method->AddArgument(std::move(arg)); });
        object = Checked(std::move(method));
      } else {
        object = Checked(std::make_unique<CExprMemberNode>(std::move(object), std::move(name)));
      }
    } else if (IsOperator("[")) {
      Advance();
      CExprNodePtr index = ParseNested();
      if (index == nullptr) {
        Fail(529);
      }
      if (!IsOperator("]")) {
        Fail(536);
      }
      Advance();
      object = Checked(std::make_unique<CExprIndexNode>(std::move(object), std::move(index)));
    } else {
      break;
    }
  }
  return object;
}

CExprNodePtr CExprParser::ParseParenthesised() {
  if (!IsOperator("(")) {
    return ParsePrimary();
  }
  Advance();
  CExprNodePtr inner = ParseNested();
  if (inner == nullptr) {
    return nullptr;
  }
  if (!IsOperator(")")) {
    Fail(568);
  }
  Advance();
  // Parentheses leave no node of their own; the grouping survives only in the tree's shape.
  return inner;
}

CExprNodePtr CExprParser::ParsePrimary() {
  if (kind_ == kTokenOperator) {
    if (IsOperator("$")) {
      return ParseVariable();
    }
    if (IsOperator("@")) {
      return ParseCommandLiteral();
    }
    if (IsOperator("{")) {
      return ParseList();
    }
    if (IsOperator("::")) {
      Advance();
      if (!IsIdentifier()) {
        Fail(695);
      }
      std::string name = text_;
      Advance();
      return ParseCall(std::move(name), kGlobalQualifier);
    }
    // Any other operator token goes to the literal reader, which either makes a value of it or
    // ends in that function's report.
    return ParseLiteral();
  }
  // A word that is no literal by itself starts a function call.
  if (kind_ == kTokenIdentifier && !IsLiteralWord(text_)) {
    std::string name = text_;
    std::string qualifier;
    Advance();
    if (IsOperator("::")) {
      Advance();
      if (!IsIdentifier()) {
        Fail(676);
      }
      // The word read first turns out to be the qualifier: m::f(1) ends with qualifier m and name
      // f.
      qualifier = std::move(name);
      name = text_;
      Advance();
    }
    return ParseCall(std::move(name), std::move(qualifier));
  }
  return ParseLiteral();
}

CExprNodePtr CExprParser::ParseVariable() {
  Advance();
  std::string qualifier;
  if (IsOperator("::")) {
    qualifier = kGlobalQualifier;
    Advance();
  }
  if (!IsIdentifier()) {
    Fail(645);
  }
  std::string name = text_;
  Advance();
  // Accepts $x, $::x and $m::x. The test for an empty qualifier keeps a name to one qualifier, so
  // in $::m::x the second :: is not taken.
  if (qualifier.empty() && IsOperator("::")) {
    Advance();
    if (!IsIdentifier()) {
      Fail(654);
    }
    qualifier = std::move(name);
    name = text_;
    Advance();
  }
  return std::make_unique<CExprVariableNode>(std::move(name), std::move(qualifier));
}

CExprNodePtr CExprParser::ParseCommandLiteral() {
  Advance();
  if (!IsIdentifier()) {
    Fail(745);
  }
  auto command = std::make_unique<CExprCommandNode>(text_);
  Advance();
  if (!IsOperator("(")) {
    Fail(752);
  }
  Advance();
  if (IsOperator(")")) {
    Advance();
    // Has no operands, so its depth is 0 and needs no check.
    return command;
  }
  for (;;) {
    if (!IsIdentifier()) {
      Fail(767);
    }
    std::string name = text_;
    // A repeated argument name is refused before its value is read, so @c(x=1, x=2) fails at the
    // second x.
    if (command->HasArgument(name)) {
      Fail(772);
    }
    Advance();
    if (!IsOperator("=")) {
      Fail(777);
    }
    Advance();
    CExprNodePtr value = ParseNested();
    if (value == nullptr) {
      Fail(783);
    }
    command->AddArgument(name, std::move(value));
    if (IsOperator(")")) {
      Advance();
      return Checked(std::move(command));
    }
    if (!IsOperator(",")) {
      Fail(795);
    }
    Advance();
  }
}

CExprNodePtr CExprParser::ParseList() {
  Advance();
  auto list = std::make_unique<CExprListNode>();
  // An empty list is valid; after a comma another element must follow.
  if (IsOperator("}")) {
    Advance();
    return list;
  }
  for (;;) {
    CExprNodePtr element = ParseNested();
    if (element == nullptr) {
      Fail(822);
    }
    list->AddElement(std::move(element));
    if (IsOperator("}")) {
      Advance();
      return Checked(std::move(list));
    }
    if (!IsOperator(",")) {
      Fail(834);
    }
    Advance();
  }
}

CExprNodePtr CExprParser::ParseCall(std::string name, std::string qualifier) {
  // A bare word must be a call, since variables carry a $; without the parenthesis it is an error.
  if (!IsOperator("(")) {
    Fail(708);
  }
  auto call = std::make_unique<CExprCallNode>(std::move(name), std::move(qualifier));
  ParseArguments({717, 721, 725}, [&call](CExprNodePtr arg) { call->AddArgument(std::move(arg)); });
  return Checked(std::move(call));
}

CExprNodePtr CExprParser::ParseLiteral() {
  CScriptValue value = ParseScriptLiteral(*tokens_, allowCharacter_, false);
  // An empty value is how the literal reader's failure shows here, so no empty value ever becomes
  // a node.
  if (value.IsEmpty()) {
    Fail(848);
  }
  // The literal reader consumed its tokens itself: peek the next one without skipping.
  kind_ = kNoToken;
  Advance();
  return std::make_unique<CExprValueNode>(std::move(value));
}

CExprNodePtr ParseExpressionText(CExprParser& parser, const std::string& text) {
  // Raised outside Parse, so for empty text the exception reaches the caller instead of being kept
  // in the parser's error state.
  if (text.empty()) {
    RaiseSintaxError(kExprParserFileId, kLineEmptyText);
  }
  InitOperatorTable();
  CScriptLexer lexer(text, true);
  // The lexer lives only for this call; Parse drops its pointer to it before returning, on success
  // and on a syntax error alike.
  return parser.Parse(lexer);
}
