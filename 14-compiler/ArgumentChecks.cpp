/*
 * Validates names and decodes structured values taken from command arguments, stopping at the
 * first fault with the line number given for it. Target lists are cut at commas, and each trimmed
 * piece is checked like a name of its own; channels are matched against a prefix table unless they
 * are group paths. Curve points come as bracketed text or as a vector, and both forms end as one
 * flat list that must meet the curve's count rule. No state is carried from one call to the next.
 */
#include "14-compiler/ArgumentChecks.h"

#include <cctype>
#include <deque>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/SjisString.h"
#include "05-script/CScriptValue.h"
#include "05-script/CScriptVector.h"
#include "05-script/ScriptLiteral.h"
#include "14-compiler/CompilerErrors.h"

namespace {

// Callers rely on this never returning: ReadPointVector, for one, uses its pair pointer right
// after the null check that calls it.
[[noreturn]] void Fail(int line) { RaiseSintaxError(kDeclarationFileId, line); }

// The limit below 0x80 keeps the C locale from letting single high bytes, such as half-width kana,
// count as letters.
bool IsAlnum(unsigned char c) { return c < 0x80 && std::isalnum(c) != 0; }

// The lines of one name check: a truncated two-byte character, then per byte ",", "*", space, tab, CR or LF and
// anything else (0 where the byte is allowed).
struct CNameLines {
  int truncated;
  int comma;
  int star;
  int space;
  int tab;
  int lineBreak;
  int other;
};

// One pass over the text: two-byte characters, letters, digits and the allowed bytes pass; the first other byte
// decides the error.
void CheckBytes(std::string_view text, std::string_view allowed, const CNameLines& lines) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Lead bytes come first because the second byte of a Shift-JIS pair may equal an ASCII letter
    // or sign; skipping both keeps it from being judged alone.
    if (IsLeadByte(c)) {
      if (i + 1 >= text.size()) {
        Fail(lines.truncated);
      }
      ++i;
      continue;
    }
    if (IsAlnum(c) || allowed.find(static_cast<char>(c)) != std::string_view::npos) {
      continue;
    }
    // A zero comma or star line means that byte has no error of its own, so where it is not
    // allowed it ends at the last Fail.
    if (c == ',' && lines.comma != 0) {
      Fail(lines.comma);
    }
    if (c == '*' && lines.star != 0) {
      Fail(lines.star);
    }
    if (c == ' ') {
      Fail(lines.space);
    }
    if (c == '\t') {
      Fail(lines.tab);
    }
    if (c == '\r' || c == '\n') {
      Fail(lines.lineBreak);
    }
    Fail(lines.other);
  }
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Hands over empty pieces too: "a, b," gives "a", "b" and "", and an empty text gives one empty
// piece. Searching byte by byte cannot cut a two-byte character, since Shift-JIS second bytes
// start at 0x40, above the comma.
template <class Check>
void ForEachPiece(std::string_view text, Check check) {
  for (;;) {
    const std::size_t comma = text.find(',');
    check(Trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) {
      return;
    }
    text.remove_prefix(comma + 1);
  }
}

constexpr std::string_view kChannelPrefixes[] = {"BGM", "SE", "VOICE", "SYSTEM"};

// The prefix the text starts with, in table order; empty when none.
std::string_view ChannelPrefix(std::string_view text) {
  for (std::string_view prefix : kChannelPrefixes) {
    if (text.starts_with(prefix)) {
      return prefix;
    }
  }
  return {};
}

// An empty text counts as all digits, so a caller that needs a number tests for emptiness itself,
// as CheckChannelName does.
bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

void CheckNodeName(std::string_view name) {
  if (name.empty()) {
    Fail(21);
  }
  CheckBytes(name, "./_", {34, 45, 49, 53, 57, 61, 65});
}

void CheckNodeTargets(std::string_view targets) {
  ForEachPiece(targets, [](std::string_view piece) { CheckBytes(piece, "*,./_", {91, 0, 0, 102, 106, 110, 114}); });
}

void CheckThreadName(std::string_view name) { CheckBytes(name, "_", {302, 313, 317, 321, 325, 329, 333}); }

void CheckThreadTargets(std::string_view targets) {
  ForEachPiece(targets, [](std::string_view piece) { CheckBytes(piece, "*,_", {360, 0, 0, 371, 375, 379, 383}); });
}

void CheckChannelName(std::string_view name, int level) {
  for (const char c : name) {
    if (c == ' ') {
      Fail(124);
    }
  }
  if (name.find(',') != std::string_view::npos) {
    Fail(126);
  }
  if (name.find('*') != std::string_view::npos) {
    Fail(128);
  }
  // From level 600 a slash marks a group path, which needs neither prefix nor number. Commas and
  // stars were refused above, hence their zero lines.
  if (level >= 600 && name.find('/') != std::string_view::npos) {
    CheckBytes(name, "/_", {146, 0, 0, 177, 169, 173, 177});
    return;
  }
  const std::string_view prefix = ChannelPrefix(name);
  if (prefix.empty()) {
    Fail(190);
  }
  const std::string_view digits = name.substr(prefix.size());
  // "BGM0" and "BGM10" pass, "BGM" and "BGM01" fail: the number needs at least one digit and no
  // leading zero.
  if (digits.empty() || !AllDigits(digits) || (digits.size() > 1 && digits.front() == '0')) {
    Fail(195);
  }
}

void CheckChannelTargets(std::string_view targets, int level) {
  // Unlike node and thread targets, an empty list or a trailing comma fails here, because the
  // empty piece matches no prefix.
  ForEachPiece(targets, [level](std::string_view piece) {
    if (level >= 600 && piece.find('/') != std::string_view::npos) {
      CheckBytes(piece, "*,/_", {226, 0, 0, 237, 241, 245, 249});
      return;
    }
    if (piece.find(' ') != std::string_view::npos) {
      Fail(257);
    }
    if (piece == "*" || piece == "BGM*" || piece == "SE*" || piece == "VOICE*" || piece == "SYSTEM*") {
      return;
    }
    const std::string_view prefix = ChannelPrefix(piece);
    if (prefix.empty()) {
      Fail(272);
    }
    if (!AllDigits(piece.substr(prefix.size()))) {
      Fail(278);
    }
  });
}

namespace {

// The count rules of the three curves.
struct CCurveRule {
  int kindLine;  // neither string nor vector: internal error
  int ruleLine;  // count rule broken
  int fewLine;   // fewer than the minimum
  int minimum;
  int modulus;  // count % modulus must equal remainder
  int remainder;
};

// A point "(x, y)" or "{x, y}" whose opening bracket has been read.
CPoint2i ReadBracketPoint(CTokenizer& tokens, std::string_view close, int commaLine, int closeLine) {
  CPoint2i point;
  point.x = ParseSignedNumber(tokens);
  if (tokens.ExpectOperator(",") != kLexOk) {
    Fail(commaLine);
  }
  point.y = ParseSignedNumber(tokens);
  if (tokens.ExpectOperator(close) != kLexOk) {
    Fail(closeLine);
  }
  return point;
}

// The pattern of groups: each entry is a bracket ("(" or "{") with its error lines; reading stops without an error
// where the expected opening bracket does not follow.
struct CGroupStep {
  std::string_view open;
  std::string_view close;
  int commaLine;
  int closeLine;
};

// Goes round the steps, adding one point per bracket group. With the Bezier steps
// "(0,0){1,1}{2,2}(3,3)" gives four points, then reading stops because no brace follows.
template <std::size_t N>
std::vector<CPoint2i> ReadGroups(const std::string& text, const CGroupStep (&steps)[N]) {
  std::vector<CPoint2i> points;
  CScriptLexer lexer(text, true);
  for (;;) {
    for (const CGroupStep& step : steps) {
      if (lexer.ExpectOperator(step.open) != kLexOk) {
        return points;
      }
      points.push_back(ReadBracketPoint(lexer, step.close, step.commaLine, step.closeLine));
    }
  }
}

std::vector<CPoint2i> CheckCount(std::vector<CPoint2i> points, const CCurveRule& rule) {
  const int count = static_cast<int>(points.size());
  // The remainder is tested before the minimum: two Bezier points break the rule (2 % 3 is 2, not
  // 1), while a single point meets it and fails as too few. Modulus 1 with remainder 0 leaves only
  // the minimum to decide.
  if (count % rule.modulus != rule.remainder) {
    Fail(rule.ruleLine);
  }
  if (count < rule.minimum) {
    Fail(rule.fewLine);
  }
  return points;
}

template <std::size_t N>
std::vector<CPoint2i> ReadCurve(const CScriptValue& value, const CCurveRule& rule, const CGroupStep (&steps)[N]) {
  if (value.GetKind() == kKindString) {
    return CheckCount(ReadGroups(value.GetString(), steps), rule);
  }
  if (value.GetKind() == kKindVector) {
    return CheckCount(ReadPointVector(value), rule);
  }
  RaiseInternalError(kDeclarationFileId, rule.kindLine);
}

// The empty list is static so that the returned reference stays valid when the value has no
// vector; otherwise it refers into the value's vector, which must outlive its use.
const std::deque<CScriptValue>& Elements(const CScriptValue& value) {
  static const std::deque<CScriptValue> kNone;
  const CScriptVector* vector = value.GetVector();
  return vector != nullptr ? vector->Elements() : kNone;
}

bool IsVectorOf(const CScriptType& type, std::int32_t elementKind) {
  return type.GetKind() == kKindVector && type.GetElementType(0).GetKind() == kKindVector &&
         type.GetElementType(0).GetElementType(0).GetKind() == elementKind;
}

}  // namespace

std::vector<CPoint2i> ReadBezierPoints(const CScriptValue& value) {
  static constexpr CGroupStep kSteps[] = {{"(", ")", 662, 665}, {"{", "}", 675, 678}, {"{", "}", 688, 691}};
  // Each further segment adds two control points and an anchor, so the counts that pass are 4, 7,
  // 10 and so on.
  return ReadCurve(value, {612, 614, 615, 4, 3, 1}, kSteps);
}

std::vector<CPoint2i> ReadHermitePoints(const CScriptValue& value) {
  static constexpr CGroupStep kSteps[] = {{"(", ")", 716, 719}, {"{", "}", 729, 732}};
  return ReadCurve(value, {625, 627, 628, 4, 2, 0}, kSteps);
}

std::vector<CPoint2i> ReadBSplinePoints(const CScriptValue& value) {
  static constexpr CGroupStep kSteps[] = {{"(", ")", 757, 760}};
  return ReadCurve(value, {638, 640, 640, 2, 1, 0}, kSteps);
}

std::vector<CPoint2i> ReadPointVector(const CScriptValue& value) {
  // The type check covers kinds but not lengths, so each element is still measured below.
  if (!IsVectorOf(value.GetType(), kKindInt)) {
    Fail(771);
  }
  std::vector<CPoint2i> points;
  for (const CScriptValue& element : Elements(value)) {
    const CScriptVector* pair = element.GetKind() == kKindVector ? element.GetVector() : nullptr;
    if (pair == nullptr) {
      Fail(778);
    }
    if (pair->Size() != 2) {
      Fail(782);
    }
    if (pair->At(0)->GetKind() != kKindInt) {
      Fail(787);
    }
    if (pair->At(1)->GetKind() != kKindInt) {
      Fail(789);
    }
    points.push_back({pair->At(0)->GetInt(), pair->At(1)->GetInt()});
  }
  return points;
}

std::vector<CPoint3d> ReadPoint3DList(const CScriptValue& value) {
  if (value.GetKind() != kKindVector) {
    RaiseInternalError(kDeclarationFileId, 801);
  }
  if (!IsVectorOf(value.GetType(), kKindFloat)) {
    Fail(811);
  }
  std::vector<CPoint3d> points;
  for (const CScriptValue& element : Elements(value)) {
    const CScriptVector* triple = element.GetKind() == kKindVector ? element.GetVector() : nullptr;
    if (triple == nullptr) {
      Fail(818);
    }
    if (triple->Size() != 3) {
      Fail(822);
    }
    CPoint3d point{};
    for (int k = 0; k < 3; ++k) {
      if (triple->At(k)->GetKind() != kKindFloat) {
        // The error line follows the coordinate: 828, 830 and 832 for indexes 0, 1 and 2.
        Fail(828 + 2 * k);
      }
      point[static_cast<std::size_t>(k)] = triple->At(k)->GetFloat();
    }
    points.push_back(point);
  }
  // Tested after the loop, so a malformed element is reported ahead of a short list; an empty
  // vector also ends here.
  if (points.size() < 2) {
    Fail(803);
  }
  return points;
}

std::array<std::int32_t, 4> ReadNumberPairs(const std::string& text) {
  if (text.empty()) {
    return {0, 0, 0, 0};
  }
  CScriptLexer lexer(text, true);
  const std::int32_t a = ParseSignedNumber(lexer);
  if (lexer.ExpectOperator(",") != kLexOk) {
    Fail(860);
  }
  const std::int32_t b = ParseSignedNumber(lexer);
  // Ending after two numbers doubles each, so "10, 20" gives 10, 10, 20, 20. One number alone, or
  // three, fails at the comma expected next.
  if (lexer.IsEnd()) {
    return {a, a, b, b};
  }
  if (lexer.ExpectOperator(",") != kLexOk) {
    Fail(874);
  }
  const std::int32_t c = ParseSignedNumber(lexer);
  if (lexer.ExpectOperator(",") != kLexOk) {
    Fail(877);
  }
  const std::int32_t d = ParseSignedNumber(lexer);
  if (!lexer.IsEnd()) {
    Fail(883);
  }
  return {a, b, c, d};
}

// The int 0 and "Invalid" both return 0, so only present tells them apart; it is written just on
// the normal returns. The word must match exactly, case included.
std::int32_t ReadIntOrInvalid(const CScriptValue& value, bool& present) {
  if (value.GetKind() == kKindInt) {
    present = true;
    return value.GetInt();
  }
  if (value.GetKind() != kKindString) {
    Fail(918);
  }
  if (value.GetString() != "Invalid") {
    Fail(911);
  }
  present = false;
  return 0;
}
