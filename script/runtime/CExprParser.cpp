/*
 * Turns expression text into a node tree by recursive descent with one token of lookahead, held in
 * kind_ and text_. Each grammar level calls the next tighter one, from assignment through
 * conditional, logical, comparison and arithmetic levels down to postfix and primary expressions.
 * Every parse method starts with its first token current and leaves the token after its construct
 * current. Fail throws, and Parse turns that exception into the error fields and a null result.
 * Nesting is limited twice, by NestingGuard for the recursion and by Checked for the finished
 * tree.
 */
#include "script/runtime/CExprParser.h"

#include <initializer_list>

#include "base/errors/CException.h"
#include "base/errors/ErrorReport.h"
#include "base/text/OperatorTable.h"
#include "base/text/ScriptLexer.h"
#include "platform/CodePage.h"
#include "script/runtime/CCallRecord.h"
#include "script/runtime/ExprAccessNodes.h"
#include "script/runtime/ExprCallNodes.h"
#include "script/runtime/ExprOperatorNodes.h"
#include "script/runtime/ExprValueNodes.h"
#include "script/runtime/ScriptLiteral.h"

namespace {

constexpr int kExprParserFileId = 20674;
// The kind of the current token before the first one is peeked.
constexpr int kNoToken = 1;
// Lines of the reports.
constexpr int kLineEmptyText = 47;
constexpr int kLineTokenError = 141;
// Nesting deeper than kMaxNesting: a line of its own, after every line of the grammar's reports.
constexpr int kLineTooDeep = 900;

// Does not return; the parse methods rely on that and carry on after a check as if it had passed.
[[noreturn]] void Fail(int line) { RaiseSintaxError(kExprParserFileId, line); }

// The operator among codes whose text the token is.
template <class Code>
bool FindOperator(std::initializer_list<Code> codes, const std::string& text, Code& code) {
  // The code is written only on a match, so callers may read it only after a true result.
  for (const Code candidate : codes) {
    if (text == OperatorText(candidate)) {
      code = candidate;
      return true;
    }
  }
  return false;
}

// Taking the operators as template arguments makes each set a plain function, whose address
// ParseBinaryLevel can accept.
template <BinaryOperator... Codes>
bool FindBinary(const std::string& text, BinaryOperator& code) {
  return FindOperator({Codes...}, text, code);
}

// Converted to code page 932 on first use and kept, so later calls return the same string.
const std::string& IncompleteText() {
  static const std::string text = platform::Utf8ToCp932("式を完全に解析できませんでした");
  return text;
}

}  // namespace

// Counts one level of nesting (a parenthesis, an argument, a prefix operator, ...) while it lives.
class CExprParser::NestingGuard {
 public:
  explicit NestingGuard(CExprParser& parser) : parser_(parser) {
    // Tested before counting: when this throws, the destructor never runs, so the count must not
    // have been raised yet.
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

// Resets all state first, so one parser can be used for many texts. A syntax error gives null, but
// leftover tokens give the tree read so far with the error set, so callers must look at the error
// as well as the pointer.
CExprNodePtr CExprParser::Parse(CTokenizer& tokens) {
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
  // The grammar stopped before the end of the text. For "$a $b" the tree holds $a, and the error
  // code is kErrorTokensLeft.
  if (!end_) {
    error_ = true;
    errorText_ = IncompleteText();
    errorCode_ = kErrorTokensLeft;
  }
  return root;
}

// The current token has only been peeked, and it is skipped when the next one is wanted. That
// leaves it in the tokenizer for ParseLiteral, whose reader has to see it from the start.
void CExprParser::Advance() {
  if (kind_ != kNoToken) {
    tokens_->SkipToken();
  }
  kind_ = tokens_->PeekToken(text_);
  if (kind_ == kLexEnd) {
    end_ = true;
  } else if (kind_ == kLexMismatch) {
    Fail(kLineTokenError);
  }
}

bool CExprParser::IsOperator(std::string_view op) const { return kind_ == kTokenOperator && text_ == op; }

bool CExprParser::IsIdentifier() const { return kind_ == kTokenIdentifier; }

// Catches depth that NestingGuard cannot see: a long chain such as $a + $b + $c is built in a loop
// without recursion, yet puts each earlier result one level further down.
CExprNodePtr CExprParser::Checked(CExprNodePtr node) const {
  if (node != nullptr && node->GetDepth() > kMaxNesting) {
    Fail(kLineTooDeep);
  }
  return node;
}

// Starts again at the loosest level, for places where a full expression may stand. The guard
// counts until that inner expression is finished.
CExprNodePtr CExprParser::ParseNested() {
  NestingGuard guard(*this);
  return ParseAssignment();
}

CExprNodePtr CExprParser::ParseAssignment() {
  CExprNodePtr target = ParseConditional();
  AssignOperator code;
  if (target == nullptr || kind_ != kTokenOperator ||
      !FindOperator({AssignOperator::Assign, AssignOperator::AddAssign, AssignOperator::SubtractAssign,
                     AssignOperator::MultiplyAssign, AssignOperator::DivideAssign},
                    text_, code)) {
    return target;
  }
  Advance();
  // Parsing the value as an assignment again makes the operator right-associative: $a = $b = 1 is
  // read as $a = ($b = 1).
  CExprNodePtr value = ParseNested();
  if (value == nullptr) {
    return nullptr;
  }
  return Checked(std::make_unique<CExprAssignNode>(code, std::move(target), std::move(value)));
}

CExprNodePtr CExprParser::ParseConditional() {
  CExprNodePtr condition = ParseOr();
  if (condition == nullptr || !IsOperator("?")) {
    return condition;
  }
  Advance();
  // Both parts are read at the "or" level, so a conditional inside a part needs parentheses. In $a
  // ? 1 : $b ? 2 : 3 the second "?" is left over and Parse reports leftover tokens.
  CExprNodePtr thenPart = ParseOr();
  if (thenPart == nullptr) {
    Fail(197);
  }
  if (!IsOperator(":")) {
    Fail(203);
  }
  Advance();
  CExprNodePtr elsePart = ParseOr();
  if (elsePart == nullptr) {
    Fail(213);
  }
  return Checked(
      std::make_unique<CExprConditionalNode>(std::move(condition), std::move(thenPart), std::move(elsePart)));
}

// Shared by all binary levels. Each result becomes the left side of the next operator, so $a - $b
// - $c is ($a - $b) - $c; the operand method is the next tighter level, which gives precedence.
CExprNodePtr CExprParser::ParseBinaryLevel(CExprNodePtr (CExprParser::*operand)(), BinaryFinder find, bool repeat) {
  CExprNodePtr left = (this->*operand)();
  BinaryOperator code;
  while (left != nullptr && kind_ == kTokenOperator && find(text_, code)) {
    Advance();
    CExprNodePtr right = (this->*operand)();
    if (right == nullptr) {
      return nullptr;
    }
    left = Checked(std::make_unique<CExprBinaryNode>(code, std::move(left), std::move(right)));
    if (!repeat) {
      break;
    }
  }
  return left;
}

CExprNodePtr CExprParser::ParseOr() {
  return ParseBinaryLevel(&CExprParser::ParseAnd, &FindBinary<BinaryOperator::Or>, true);
}

CExprNodePtr CExprParser::ParseAnd() {
  return ParseBinaryLevel(&CExprParser::ParseComparison, &FindBinary<BinaryOperator::And>, true);
}

// At most one comparison: a second comparison operator is left for the caller.
CExprNodePtr CExprParser::ParseComparison() {
  // With $a < $b < $c the tree covers $a < $b only; no outer level takes the second "<", so at top
  // level Parse reports leftover tokens.
  return ParseBinaryLevel(&CExprParser::ParseAdditive,
                          &FindBinary<BinaryOperator::Equal, BinaryOperator::NotEqual, BinaryOperator::Greater,
                                      BinaryOperator::Less, BinaryOperator::GreaterEqual, BinaryOperator::LessEqual>,
                          false);
}

CExprNodePtr CExprParser::ParseAdditive() {
  return ParseBinaryLevel(&CExprParser::ParseMultiplicative, &FindBinary<BinaryOperator::Add, BinaryOperator::Subtract>,
                          true);
}

CExprNodePtr CExprParser::ParseMultiplicative() {
  return ParseBinaryLevel(&CExprParser::ParseUnary, &FindBinary<BinaryOperator::Multiply, BinaryOperator::Divide>,
                          true);
}

// The operand is read by this method again, so prefix operators stack. Postfix parts bind tighter:
// -$a.b negates the member, not $a.
CExprNodePtr CExprParser::ParseUnary() {
  UnaryOperator code;
  if (kind_ != kTokenOperator ||
      !FindOperator({UnaryOperator::Plus, UnaryOperator::Negate, UnaryOperator::Not}, text_, code)) {
    return ParseIncrement();
  }
  Advance();
  NestingGuard guard(*this);
  CExprNodePtr operand = ParseUnary();
  if (operand == nullptr) {
    return nullptr;
  }
  return Checked(std::make_unique<CExprUnaryNode>(code, std::move(operand)));
}

CExprNodePtr CExprParser::ParseIncrement() {
  if (IsOperator("++") || IsOperator("--")) {
    // Read before Advance, which overwrites text_.
    const IncrementOperator code = text_ == "++" ? IncrementOperator::PreIncrement : IncrementOperator::PreDecrement;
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
  // A postfix operator is taken once, not in a loop; a second one stays as the current token for
  // the caller.
  const IncrementOperator code = text_ == "++" ? IncrementOperator::PostIncrement : IncrementOperator::PostDecrement;
  Advance();
  return Checked(std::make_unique<CExprIncrementNode>(code, std::move(operand)));
}

// Entered with "(" current and left with the token after ")" current. Each finished argument goes
// to add, which lets method and function calls share the loop, and lines holds the report numbers
// of the caller.
template <class Add>
void CExprParser::ParseArguments(const ArgumentLines& lines, Add add) {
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
    if (kind_ != kTokenOperator) {
      Fail(lines.noOperator);
    }
    if (text_ == ")") {
      Advance();
      return;
    }
    if (text_ != ",") {
      Fail(lines.badOperator);
    }
    Advance();
  }
}

CExprNodePtr CExprParser::ParsePostfix() {
  CExprNodePtr object = ParseParenthesised();
  // Every round wraps the object so far, so $a.b(1)[2] becomes an index node on a method node on
  // the variable.
  while (object != nullptr) {
    if (IsOperator(".")) {
      Advance();
      if (!IsIdentifier()) {
        Fail(474);
      }
      // Copied because the next Advance replaces text_, and only the token after the name tells a
      // method from a member.
      std::string name = text_;
      Advance();
      if (IsOperator("(")) {
        auto method = std::make_unique<CExprMethodNode>(std::move(object), std::move(name));
        ParseArguments({494, 498, 502}, [&method](CExprNodePtr arg) { method->AddArgument(std::move(arg)); });
        // The depth is measured after the arguments are in, so that they count as part of the
        // tree.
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

// Parentheses leave no node of their own: the inner tree is returned as it is, and the caller may
// continue it, as in ($a + $b).c.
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
  return inner;
}

CExprNodePtr CExprParser::ParsePrimary() {
  if (kind_ == kTokenOperator) {
    if (text_ == "$") {
      return ParseVariable();
    }
    if (text_ == "@") {
      return ParseCommandLiteral();
    }
    if (text_ == "{") {
      return ParseList();
    }
    // A leading "::" is accepted here only before a function name; a variable writes it after the
    // "$".
    if (text_ == "::") {
      Advance();
      if (!IsIdentifier()) {
        Fail(695);
      }
      std::string name = text_;
      Advance();
      return ParseCall(std::move(name), kGlobalQualifier);
    }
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
      // The first word turns out to be the qualifier: for A::f(1) name holds "A" until it is moved
      // here, and then takes "f".
      qualifier = std::move(name);
      name = text_;
      Advance();
    }
    return ParseCall(std::move(name), std::move(qualifier));
  }
  return ParseLiteral();
}

// Reads $name, $::name and $qualifier::name. The middle form stores kGlobalQualifier.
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
  // Only an unqualified name may turn into a qualifier, so after $::a a further "::" is left to
  // the caller.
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

// Reads @Name(argument = value, ...). Each argument must be named, and the parentheses are
// required even when they are empty.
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
    return command;
  }
  for (;;) {
    if (!IsIdentifier()) {
      Fail(767);
    }
    std::string name = text_;
    // A repeated argument name is an error, reported before its value is parsed.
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

// Elements are full expressions, so lists may contain lists; {} gives an empty list node.
CExprNodePtr CExprParser::ParseList() {
  Advance();
  auto list = std::make_unique<CExprListNode>();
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
  // The name has been consumed already. A bare word that is neither a literal nor followed by "("
  // ends up in this report.
  if (!IsOperator("(")) {
    Fail(708);
  }
  auto call = std::make_unique<CExprCallNode>(std::move(name), std::move(qualifier));
  ParseArguments({717, 721, 725}, [&call](CExprNodePtr arg) { call->AddArgument(std::move(arg)); });
  return Checked(std::move(call));
}

CExprNodePtr CExprParser::ParseLiteral() {
  // Starts at the current token, which Advance has peeked but not skipped. An empty value means
  // that no literal stands here.
  CScriptValue value = ParseScriptLiteral(*tokens_, allowCharacter_, false);
  if (value.IsEmpty()) {
    Fail(848);
  }
  // The literal reader consumed its tokens itself: peek the next one without skipping.
  kind_ = kNoToken;
  Advance();
  return std::make_unique<CExprValueNode>(std::move(value));
}

// Empty text raises outside Parse, so that exception reaches the caller, while a syntax error
// comes back as null with the parser's error set.
CExprNodePtr ParseExpressionText(CExprParser& parser, const std::string& text) {
  if (text.empty()) {
    RaiseSintaxError(kExprParserFileId, kLineEmptyText);
  }
  // Comes before the parse because operator tokens are recognised by comparing them with
  // OperatorText.
  InitOperatorTable();
  CScriptLexer lexer(text, true);
  return parser.Parse(lexer);
}
