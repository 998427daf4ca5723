/*
 * Reads literals from a token stream and builds script values from them. ReadLiteral takes the
 * first token and hands the rest to a helper for words, numbers, colours or commands; command
 * arguments come back to ReadLiteral one level deeper. The helpers share the tokenizer's position,
 * so the order of their reads is the grammar itself. Refusals go through FailLiteral with a number
 * naming the check that failed.
 */
#include "05-script/ScriptLiteral.h"

#include <array>
#include <string_view>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/OperatorTable.h"
#include "02-base/text/SjisString.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/CScriptCommand.h"

namespace {

constexpr int kScriptLiteralFileId = 20570;

// Command literals nest through the reader's own recursion; deeper nesting than this is refused like any
// malformed literal, so that damaged text cannot exhaust the stack.
constexpr int kMaxCommandNesting = 256;

// The number is a constant written at each call, so moving code does not change what is reported.
// Being noreturn, a call can end a switch case or a value-returning function without break or
// return.
[[noreturn]] void FailLiteral(int line) { RaiseSintaxError(kScriptLiteralFileId, line); }

struct NamedColor {
  std::string_view name;
  // Alpha is the top byte, then red, green and blue; "clear" is the one entry with alpha 0.
  std::uint32_t argb;
};

constexpr std::array<NamedColor, 17> kNamedColors = {{
    {"clear", 0x00000000u},
    {"black", 0xFF000000u},
    {"gray", 0xFF808080u},
    {"silver", 0xFFC0C0C0u},
    {"white", 0xFFFFFFFFu},
    {"red", 0xFFFF0000u},
    {"lime", 0xFF00FF00u},
    {"blue", 0xFF0000FFu},
    {"yellow", 0xFFFFFF00u},
    {"aqua", 0xFF00FFFFu},
    {"fuchsia", 0xFFFF00FFu},
    {"maroon", 0xFF800000u},
    {"green", 0xFF008000u},
    {"navy", 0xFF000080u},
    {"olive", 0xFF808000u},
    {"teal", 0xFF008080u},
    {"purple", 0xFF800080u},
}};

// Decimal digits as an unsigned 32-bit number: no leading zero (but "0" itself), nothing above 4294967295.
bool ParseDecimal(const std::string& digits, std::uint32_t& value) {
  std::int64_t wide = 0;
  // The largest accepted number, 4294967295, has ten digits. Longer text is refused before it is
  // parsed, and the last test refuses ten-digit numbers such as 4294967296.
  if (digits.size() > 10 || !ParseUInt64(digits, wide) || wide > 0xFFFFFFFFll) {
    return false;
  }
  value = static_cast<std::uint32_t>(wide);
  return true;
}

bool IsOperatorToken(int kind, const std::string& text, std::string_view op) {
  // The kind is tested as well as the text, so a string literal containing "." is not taken for a
  // decimal point.
  return kind == kTokenOperator && IsSameOperator(text, op);
}

// The error numbers for the ways a number can fail; signed and unsigned literals pass different
// sets.
struct NumberLines {
  int decimal;   // the digits before the point
  int fraction;  // no integer after the point
  int fractionDigits;
};

// The rest of a number whose whole part has been read: ".digits" makes a float, a following "%" a percent.
CScriptValue ReadNumber(CTokenizer& tokens, bool negative, const std::string& digits, const NumberLines& lines) {
  // Kept unsigned so that each kind can treat it differently: 3000000000.0 stays a float of that
  // size, while a bare 3000000000 wraps to the int -1294967296.
  std::uint32_t whole = 0;
  if (!ParseDecimal(digits, whole)) {
    FailLiteral(lines.decimal);
  }
  std::string next;
  // Only peeked: a token that does not continue the number, such as the "," after an argument,
  // stays for the caller.
  int kind = tokens.PeekToken(next);
  if (IsOperatorToken(kind, next, ".")) {
    tokens.SkipToken();
    std::string fractionDigits;
    if (tokens.NextToken(fractionDigits) != kTokenInteger) {
      FailLiteral(lines.fraction);
    }
    double fraction = 0.0;
    if (!ParseFraction(fractionDigits, fraction)) {
      FailLiteral(lines.fractionDigits);
    }
    double number = static_cast<double>(whole) + fraction;
    // The sign is applied after the fraction is added, so -1.5 is -(1 + 0.5) and not -1 + 0.5.
    if (negative) {
      number = -number;
    }
    kind = tokens.PeekToken(next);
    if (IsOperatorToken(kind, next, "%")) {
      tokens.SkipToken();
      return MakePercentValue(number);
    }
    return MakeFloatValue(number);
  }
  if (IsOperatorToken(kind, next, "%")) {
    tokens.SkipToken();
    const double number = static_cast<double>(whole);
    return MakePercentValue(negative ? -number : number);
  }
  // Int literals wrap into 32 bits, so that -2147483648 can be written.
  return MakeIntValue(static_cast<std::int32_t>(negative ? 0u - whole : whole));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa"; a single digit d stands for d0.
CScriptValue ReadHexColor(CTokenizer& tokens) {
  std::string digits;
  const int kind = tokens.NextToken(digits);
  // Digits such as ff8000 and 123 arrive as different token kinds, so several are accepted here
  // and the characters are checked one by one below.
  if (kind != kTokenIdentifier && kind != kTokenNumeral && kind != kTokenInteger) {
    FailLiteral(119);
  }
  std::array<std::uint32_t, 8> d{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int digit = HexDigit(digits[i]);
    if (digit < 0) {
      FailLiteral(127);
    }
    // Characters past the eighth are checked but not stored; the switch on the length then refuses
    // the text.
    if (i < d.size()) {
      d[i] = static_cast<std::uint32_t>(digit);
    }
  }
  // Alpha stays opaque unless the text supplies it: "#f80" gives 0xFFF08000 and "#f808" gives
  // 0x80F08000.
  std::uint32_t r = 0, g = 0, b = 0, a = 0xFF;
  switch (digits.size()) {
    case 3:
    case 4:
      r = d[0] << 4, g = d[1] << 4, b = d[2] << 4;
      if (digits.size() == 4) {
        a = d[3] << 4;
      }
      break;
    case 6:
    case 8:
      r = d[0] << 4 | d[1], g = d[2] << 4 | d[3], b = d[4] << 4 | d[5];
      if (digits.size() == 8) {
        a = d[6] << 4 | d[7];
      }
      break;
    default:
      FailLiteral(215);
  }
  return MakeColorValue(a << 24 | r << 16 | g << 8 | b);
}

void Expect(CTokenizer& tokens, std::string_view op, int line) {
  if (tokens.ExpectOperator(op) != kLexOk) {
    FailLiteral(line);
  }
}

// "RGB(r, g, b)" or "RGBA(r, g, b, a)" after the word: the components read with their punctuation, then each
// checked to lie in 0..255.
CScriptValue ReadComponentColor(CTokenizer& tokens, bool withAlpha) {
  // The error numbers are derived from base. For RGB, "(" reports 67, the punctuation after the
  // components 69, 71 and 73, and their range checks 75 to 77.
  const int base = withAlpha ? 85 : 67;
  const int count = withAlpha ? 4 : 3;
  std::array<std::int32_t, 4> c{0, 0, 0, 0xFF};
  Expect(tokens, "(", base);
  for (int i = 0; i < count; ++i) {
    c[i] = ParseSignedNumber(tokens);
    Expect(tokens, i + 1 < count ? "," : ")", base + 2 * (i + 1));
  }
  // Ranges are checked after the closing parenthesis has been read, so broken punctuation is
  // reported ahead of a component out of range.
  for (int i = 0; i < count; ++i) {
    if (c[i] < 0 || c[i] > 255) {
      FailLiteral(base + 2 * count + 2 + i);
    }
  }
  const auto u = [&c](int i) { return static_cast<std::uint32_t>(c[i]); };
  // RGB leaves the fourth component at its initial 0xFF, so RGB(255, 128, 0) gives 0xFFFF8000.
  return MakeColorValue(u(3) << 24 | u(0) << 16 | u(1) << 8 | u(2));
}

CScriptValue ReadWord(CTokenizer& tokens, const std::string& word, bool allowBareIdentifier) {
  if (word == "true" || word == "false") {
    return MakeBoolValue(word == "true");
  }
  // Fixed words are matched before the bare-word fallback, so red is a colour even where bare
  // identifiers are allowed. The comparison is case-sensitive: Red is not in the table.
  for (const NamedColor& color : kNamedColors) {
    if (word == color.name) {
      return MakeColorValue(color.argb);
    }
  }
  if (word == "RGB" || word == "RGBA") {
    return ReadComponentColor(tokens, word == "RGBA");
  }
  if (!allowBareIdentifier) {
    FailLiteral(352);
  }
  return MakeStringValue(word);
}

// Declared ahead because ReadArguments and ReadLiteral call each other.
CScriptValue ReadLiteral(CTokenizer& tokens, bool allowCharacter, bool allowBareIdentifier, int depth);

void ReadArguments(const std::string& name, CTokenizer& tokens, CScriptCommand& command, bool allowCharacter,
                   bool allowBareIdentifier, int depth) {
  // The command is overwritten before anything is read, so after a failure it holds the new name
  // and whatever arguments were added by then.
  command.SetName(name);
  command.DeleteArgs();
  Expect(tokens, "(", 397);
  try {
    std::string text;
    const int first = tokens.PeekToken(text);
    // Depends on the order of the token kind values: whatever sorts below kTokenInteger is
    // refused.
    if (first < kTokenInteger) {
      FailLiteral(403);
    }
    // "()" is a valid empty list. After a comma the loop insists on another name, so "(a=1,)" is
    // refused.
    if (IsOperatorToken(first, text, ")")) {
      tokens.SkipToken();
      return;
    }
    for (;;) {
      std::string argName;
      const int read = tokens.ReadIdentifier(argName);
      if (read == kLexMismatch) {
        FailLiteral(423);
      }
      if (read != kLexOk) {
        FailLiteral(425);
      }
      Expect(tokens, "=", 434);
      command.AddValue(std::move(argName), ReadLiteral(tokens, allowCharacter, allowBareIdentifier, depth + 1));
      std::string op;
      if (tokens.ReadOperator(op) != kLexOk) {
        FailLiteral(444);
      }
      if (op == ";") {
        FailLiteral(446);
      }
      if (op == ")") {
        return;
      }
      if (op != ",") {
        FailLiteral(450);
      }
    }
  } catch (const CException&) {
    // Any CException raised inside the list, by a nested literal too, is replaced by one error
    // with this number. The check for this command's "(" stands outside the try and keeps its own.
    FailLiteral(464);
  }
}

CScriptValue ReadLiteral(CTokenizer& tokens, bool allowCharacter, bool allowBareIdentifier, int depth) {
  std::string text;
  const int kind = tokens.NextToken(text);
  switch (kind) {
    case kLexBadLiteral:
      FailLiteral(22);
    case kTokenString:
      return MakeStringValue(std::move(text));
    case kTokenChar:
      // An accepted character literal becomes an ordinary string value.
      if (!allowCharacter) {
        FailLiteral(35);
      }
      return MakeStringValue(std::move(text));
    case kTokenIdentifier:
      return ReadWord(tokens, text, allowBareIdentifier);
    case kTokenInteger:
      return ReadNumber(tokens, false, text, {303, 314, 317});
    case kTokenOperator:
      break;
    default:
      FailLiteral(352);
  }
  if (text == "#") {
    return ReadHexColor(tokens);
  }
  if (text == "+" || text == "-") {
    // A separate string, because text still holds the sign that is needed below.
    std::string digits;
    if (tokens.NextToken(digits) != kTokenInteger) {
      FailLiteral(231);
    }
    return ReadNumber(tokens, text == "-", digits, {234, 249, 252});
  }
  if (text == "@") {
    std::string name;
    if (tokens.NextToken(name) != kTokenIdentifier) {
      FailLiteral(291);
    }
    // The outermost literal has depth 0, so 256 commands may nest and the 257th is refused.
    if (depth >= kMaxCommandNesting) {
      FailLiteral(352);
    }
    CScriptCommand command;
    ReadArguments(name, tokens, command, allowCharacter, allowBareIdentifier, depth);
    return MakeCommandValue(command);
  }
  FailLiteral(352);
}

}  // namespace

// Uses the same colour table as ReadWord, so a colour added there is known to both. RGB and RGBA
// give false: alone, without components, they are no complete literal.
bool IsLiteralWord(std::string_view word) {
  if (word == "true" || word == "false") {
    return true;
  }
  for (const NamedColor& color : kNamedColors) {
    if (word == color.name) {
      return true;
    }
  }
  return false;
}

CScriptValue ParseScriptLiteral(CTokenizer& tokens, bool allowCharacter, bool allowBareIdentifier) {
  return ReadLiteral(tokens, allowCharacter, allowBareIdentifier, 0);
}

// Takes one token for a plain number and two for a signed one, and leaves what follows unread.
// Results wrap into 32 bits, so 4294967295 gives -1.
std::int32_t ParseSignedNumber(CTokenizer& tokens) {
  std::string text;
  const int kind = tokens.NextToken(text);
  std::uint32_t value = 0;
  if (kind == kTokenInteger) {
    if (!ParseDecimal(text, value)) {
      FailLiteral(370);
    }
    return static_cast<std::int32_t>(value);
  }
  if (kind != kTokenOperator) {
    FailLiteral(375);
  }
  if (text != "+" && text != "-") {
    FailLiteral(365);
  }
  std::string digits;
  if (tokens.ReadInteger(digits) != kLexOk) {
    FailLiteral(381);
  }
  if (!ParseDecimal(digits, value)) {
    FailLiteral(383);
  }
  // Negating in unsigned arithmetic avoids signed overflow, so -2147483648 can be read.
  return static_cast<std::int32_t>(text == "-" ? 0u - value : value);
}

void ReadCommandLiteral(const std::string& name, CTokenizer& tokens, CScriptCommand& command, bool allowCharacter,
                        bool allowBareIdentifier) {
  // The caller has already consumed the name, so the next token must be "(". Depth starts at 0, as
  // for an outermost "@" literal.
  ReadArguments(name, tokens, command, allowCharacter, allowBareIdentifier, 0);
}
