#include "07-app/config/ConfigText.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "02-base/text/OperatorTable.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/SjisString.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Keys line up their "=" at column 24 on a tab width of 8.
void AppendKey(std::string_view key, std::string& out) {
  out += key;
  if (key.size() < 24) {
    out.append(3 - key.size() / 8, '\t');
  }
  out += "= ";
}

}  // namespace

void WriteConfigBool(std::string_view key, std::string& out, bool value) {
  AppendKey(key, out);
  out += value ? "true" : "false";
  out += kLineEnd;
}

void WriteConfigInt(std::string_view key, std::string& out, int value) {
  AppendKey(key, out);
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, result.ptr);
  out += kLineEnd;
}

void WriteConfigFloat(std::string_view key, std::string& out, float value) {
  AppendKey(key, out);
  // "%4.2f" of the value promoted to double; to_chars formats as the "C" locale does.
  char digits[400];
  const auto result =
      std::to_chars(digits, digits + sizeof(digits), static_cast<double>(value), std::chars_format::fixed, 2);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  if (length < 4) {
    out.append(4 - length, ' ');
  }
  out.append(digits, length);
  out += kLineEnd;
}

void WriteConfigLine(std::string_view text, std::string& out) {
  out += text;
  out += kLineEnd;
}

void ClampFloat(float& value, float low, float high) {
  // NaN fails every comparison: it takes the low end rather than reaching the timing code.
  if (!(value >= low)) {
    value = low;
  } else if (value > high) {
    value = high;
  }
}

void ClampInt(int& value, int low, int high) {
  if (value < low) {
    value = low;
  } else if (value > high) {
    value = high;
  }
}

namespace {

// The digits of an integer token as a magnitude; text that does not fit saturates. Digits starting with "0" are
// refused unless the value is exactly 0.
bool ParseConfigDigits(const std::string& digits, std::int64_t& magnitude) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) {
    return false;
  }
  constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + (c - '0');
    if (value > kLimit) {
      value = kLimit;
    }
  }
  magnitude = value;
  return true;
}

// A sign operator followed by an integer token, or an integer token alone. Nothing when neither stands next.
bool ReadSignedMagnitude(CScriptLexer& lexer, bool& negative, std::int64_t& magnitude) {
  std::string token;
  const int kind = lexer.NextToken(token);
  negative = false;
  if (kind == kTokenOperator && (token == "+" || token == "-")) {
    negative = token == "-";
    if (lexer.ReadInteger(token) != kLexOk) {
      return false;
    }
  } else if (kind != kTokenInteger) {
    return false;
  }
  return ParseConfigDigits(token, magnitude);
}

int ToSaturatedInt(bool negative, std::int64_t magnitude) {
  const std::int64_t value = negative ? -magnitude : magnitude;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

bool ReadConfigBool(CScriptLexer& lexer) {
  std::string token;
  return lexer.NextToken(token) == kTokenIdentifier && token == "true";
}

int ReadConfigInt(CScriptLexer& lexer) {
  bool negative = false;
  std::int64_t magnitude = 0;
  if (!ReadSignedMagnitude(lexer, negative, magnitude)) {
    return 0;
  }
  return ToSaturatedInt(negative, magnitude);
}

float ReadConfigFloat(CScriptLexer& lexer) {
  bool negative = false;
  std::int64_t magnitude = 0;
  if (!ReadSignedMagnitude(lexer, negative, magnitude)) {
    return 0.0f;
  }
  double value = static_cast<double>(ToSaturatedInt(false, magnitude));
  std::string token;
  if (lexer.PeekToken(token) == kTokenOperator && token == ".") {
    lexer.SkipToken();
    double fraction = 0.0;
    if (lexer.ReadInteger(token) != kLexOk || !ParseFraction(token, fraction)) {
      return 0.0f;
    }
    value += fraction;
  }
  return static_cast<float>(negative ? -value : value);
}

namespace {

// Lines may end in CR LF or in a lone LF; the lexer knows only CR LF, so a lone LF gains its CR.
std::string WithCrLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out += '\r';
    }
    out += text[i];
  }
  return out;
}

}  // namespace

void ReadConfigEntries(std::string_view text, const ConfigEntryReader& reader) {
  const std::string normalized = WithCrLfLineEnds(text);
  InitOperatorTable();
  CScriptLexer lexer(normalized, true);
  std::string key;
  std::string token;
  // Every pass consumes at least the key and the "=", so the walk ends within the text.
  for (;;) {
    const int kind = lexer.NextToken(key);
    if (kind < 100) {
      return;
    }
    if (lexer.NextToken(token) != kTokenOperator || token != "=") {
      return;
    }
    if (!reader(key, lexer)) {
      lexer.SkipLineComment();
    }
  }
}
