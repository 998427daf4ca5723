/*
 * Implements searching, splitting, joining, replacing, number parsing and formatting for byte
 * strings that mix one-byte and two-byte characters. Walks advance by CharLengthAt from a
 * character boundary, so a position handed in must itself be a boundary. The splitters share
 * SplitPieces and differ only in where the pieces go, and the integer parsers share
 * AccumulateDigits and differ in what they refuse beforehand. Parsers return false and leave the
 * output value untouched on refusal, while ReadChar and ReadCharCode raise an internal error for a
 * bad position or a cut character.
 */
#include "02-base/text/SjisString.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "02-base/errors/ErrorReport.h"

namespace {

constexpr int kSjisStringFileId = 10236;

// Length of a blank at pos: space or tab (1), a form feed directly followed by CR (2), else 0.
std::size_t BlankLength(const std::string& text, std::size_t pos) {
  const char c = text[pos];
  if (c == ' ' || c == '\t') {
    return 1;
  }
  // A form feed without a CR after it is ordinary text and stays in the piece.
  if (c == '\f' && pos + 1 < text.size() && text[pos + 1] == '\r') {
    return 2;
  }
  return 0;
}

// Hands each piece to sink with the blanks around it removed but those inside it kept: "a b , c"
// split at ',' gives "a b" and "c". Blanks are consumed before the separator test, so a space or
// tab as separator never splits.
template <typename Sink>
void SplitPieces(const std::string& text, char separator, Sink&& sink) {
  const std::size_t n = text.size();
  if (n == 0) {
    return;
  }
  std::size_t pos = 0;
  // A separator at the very end adds no empty piece: "a," gives only "a", whereas ",," gives two
  // empty pieces and "a, " gives "a" and an empty one.
  while (pos < n) {
    while (pos < n && BlankLength(text, pos) > 0) {
      pos += BlankLength(text, pos);
    }
    const std::size_t start = pos;
    std::size_t wordEnd = pos;
    while (true) {
      while (pos < n && BlankLength(text, pos) == 0 && text[pos] != separator) {
        pos += CharLengthAt(text, pos);
      }
      // Marks the end of the piece so far. If more text follows the blanks instead of a separator,
      // the loop goes round and moves the mark, which is how inner blanks survive.
      wordEnd = pos;
      while (pos < n && BlankLength(text, pos) > 0) {
        pos += BlankLength(text, pos);
      }
      if (pos < n && text[pos] == separator) {
        ++pos;
        break;
      }
      if (pos >= n) {
        break;
      }
    }
    sink(text.substr(start, wordEnd - start));
  }
}

// The value of a run of digits. A number too large for T wraps around (to its value modulo 2^N for T of N bits)
// rather than failing; the sum is kept unsigned so that the wrap is defined and the same with every compiler.
template <typename T>
T AccumulateDigits(const std::string& text) {
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (unsigned char c : text) {
    // Expects digits only, since 48 is taken off each byte unchecked. For a 32-bit T, "4294967297"
    // gives 1.
    value = static_cast<U>(value * 10u + static_cast<U>(c) - 48u);
  }
  return static_cast<T>(value);
}

}  // namespace

int CountChars(const std::string& text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    ++count;
  }
  return count;
}

// An index beyond the last character gives the last character, so index 7 in "abc" gives "c";
// GetLastChar depends on this. Reaching a lead byte with no trail byte gives an empty string.
std::string GetCharAt(const std::string& text, int index) {
  std::size_t pos = 0;
  int i = 0;
  while (pos < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (IsLeadByte(c) && pos + 1 >= text.size()) {
      return {};
    }
    const std::size_t len = CharLengthAt(text, pos);
    if (i == index || pos + len >= text.size()) {
      return text.substr(pos, len);
    }
    pos += len;
    ++i;
  }
  return {};
}

std::string GetLastChar(const std::string& text) { return GetCharAt(text, std::numeric_limits<int>::max()); }

std::string CharCodeToString(std::uint16_t code) {
  const unsigned char high = static_cast<unsigned char>(code >> 8);
  const unsigned char low = static_cast<unsigned char>(code & 0xFF);
  // The high byte counts only when it is a lead byte: 0x82A0 gives two bytes, 0x0041 gives "A",
  // and code 0 gives an empty string.
  if (IsLeadByte(high)) {
    return std::string{static_cast<char>(high), static_cast<char>(low)};
  }
  if (low == 0) {
    return {};
  }
  return std::string(1, static_cast<char>(low));
}

// Returns the position after the character, ready for the next call. The array needs three bytes:
// two for the character and one for the terminator.
int ReadChar(const std::string& text, int pos, char out[3]) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= text.size()) {
    RaiseInternalError(kSjisStringFileId, 740);
  }
  const std::size_t p = static_cast<std::size_t>(pos);
  if (IsLeadByte(static_cast<unsigned char>(text[p]))) {
    if (p + 1 >= text.size()) {
      RaiseInternalError(kSjisStringFileId, 746);
    }
    out[0] = text[p];
    out[1] = text[p + 1];
    out[2] = 0;
    return pos + 2;
  }
  out[0] = text[p];
  out[1] = 0;
  return pos + 1;
}

int ReadCharCode(const std::string& text, int pos, std::uint16_t& code) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= text.size()) {
    RaiseInternalError(kSjisStringFileId, 765);
  }
  const std::size_t p = static_cast<std::size_t>(pos);
  const unsigned char lead = static_cast<unsigned char>(text[p]);
  if (IsLeadByte(lead)) {
    if (p + 1 >= text.size()) {
      RaiseInternalError(kSjisStringFileId, 771);
    }
    // Lead byte first, so 0x82 and 0xA0 give 0x82A0, the form CharCodeToString turns back into the
    // same bytes.
    code = static_cast<std::uint16_t>(lead * 256u + static_cast<unsigned char>(text[p + 1]));
    return pos + 2;
  }
  code = lead;
  return pos + 1;
}

// The array must end with a 0 code; a null pointer counts as an empty text.
std::string StringFromChars(const std::uint16_t* chars) {
  std::string out;
  for (; chars != nullptr && *chars != 0; ++chars) {
    out += CharCodeToString(*chars);
  }
  return out;
}

bool StringEquals(const std::string& text, const std::uint16_t* chars) { return text == StringFromChars(chars); }

int FindChar(char c, const std::string& text) { return FindCharFrom(0, c, text); }

int FindCharFrom(int start, char c, const std::string& text) {
  if (start < 0 || static_cast<std::size_t>(start) >= text.size()) {
    return -1;
  }
  for (std::size_t pos = static_cast<std::size_t>(start); pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (CharLengthAt(text, pos) == 1 && text[pos] == c) {
      return static_cast<int>(pos);
    }
  }
  return -1;
}

// Walks forward through the whole text, because from the end a trail byte can't be told from a
// one-byte character.
int FindLastChar(const std::string& text, char c) {
  int found = -1;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (CharLengthAt(text, pos) == 1 && text[pos] == c) {
      found = static_cast<int>(pos);
    }
  }
  return found;
}

int FindString(const std::string& text, const std::string& pattern, int start) {
  if (pattern.empty() || start < 0 || static_cast<std::size_t>(start) >= text.size()) {
    return -1;
  }
  // Tries the pattern only at character starts, so a one-byte pattern equal to a trail byte does
  // not match there. The bound keeps a full pattern length within the text.
  for (std::size_t pos = static_cast<std::size_t>(start); pos + pattern.size() <= text.size();
       pos += CharLengthAt(text, pos)) {
    if (text.compare(pos, pattern.size(), pattern) == 0) {
      return static_cast<int>(pos);
    }
  }
  return -1;
}

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int RoundToInt(double x) {
  const double r = std::floor(x + 0.5);
  // Out-of-range values saturate instead of being undefined.
  if (std::isnan(r)) {
    return 0;
  }
  if (r >= 2147483647.0) {
    return std::numeric_limits<int>::max();
  }
  if (r <= -2147483648.0) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(r);
}

// Refuses leading zeros, so "0" passes and "07" does not. The digits are not checked here;
// ParseUIntChecked does that first.
bool ParseUInt(const std::string& text, int& value) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) {
    return false;
  }
  value = AccumulateDigits<int>(text);
  return true;
}

bool ParseUInt64(const std::string& text, std::int64_t& value) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) {
    return false;
  }
  value = AccumulateDigits<std::int64_t>(text);
  return true;
}

// An empty text passes the loop and is then refused by ParseUInt.
bool ParseUIntChecked(const std::string& text, int& value) {
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return ParseUInt(text, value);
}

bool ParseUIntC(const char* text, int& value) {
  if (text == nullptr || *text == 0) {
    return false;
  }
  const std::string s(text);
  for (char c : s) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  const int parsed = AccumulateDigits<int>(s);
  // Tests the value rather than the length, so "00" is accepted as 0 while "07" is refused.
  if (parsed >= 1 && s[0] == '0') {
    return false;
  }
  value = parsed;
  return true;
}

// Takes the digits after a decimal point, where leading zeros count: "25" gives 0.25 and "05"
// gives 0.05.
bool ParseFraction(const std::string& text, double& value) {
  if (text.empty()) {
    return false;
  }
  double sum = 0.0;
  double scale = 10.0;
  for (unsigned char c : text) {
    sum += (static_cast<double>(c) - 48.0) / scale;
    scale *= 10.0;
  }
  value = sum;
  return true;
}

int FormatText(char* buffer, std::size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0) {
    return -1;
  }
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  // vsnprintf returns the length the full text needs without its terminator, so a result equal to
  // size is already cut: "abcd" into 4 bytes leaves "abc" and returns -1.
  if (written < 0 || static_cast<std::size_t>(written) >= size) {
    buffer[size - 1] = 0;
    return -1;
  }
  return written;
}

std::string FormatString(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (written < 0) {
    return {};
  }
  // Built from the terminated buffer, not from written, which can exceed the buffer size when the
  // text was cut.
  return std::string(buffer);
}

std::string IntToString(int value) { return FormatString("%d", value); }

// Appends to pieces without clearing what is there.
void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces) {
  SplitPieces(text, separator, [&](std::string piece) { pieces.push_back(std::move(piece)); });
}

// The set drops repeated pieces and loses their order in the text.
void SplitStringTo(const std::string& text, char separator, std::set<std::string>& pieces) {
  SplitPieces(text, separator, [&](std::string piece) { pieces.insert(std::move(piece)); });
}

void SplitChars(const std::string& text, std::set<std::string>& chars) {
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    chars.insert(text.substr(pos, CharLengthAt(text, pos)));
  }
}

std::string JoinStrings(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      out += separator;
    }
    out += items[i];
  }
  return out;
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
  // Also keeps the unsigned subtraction for last from wrapping below zero.
  if (pattern.empty() || pattern.size() > text.size()) {
    return;
  }
  std::string out;
  std::size_t pos = 0;
  const std::size_t last = text.size() - pattern.size();
  while (pos <= last) {
    if (text.compare(pos, pattern.size(), pattern) == 0) {
      // The replacement goes to a separate string and is never searched again, so replacing "a"
      // with "aa" ends.
      out += replacement;
      pos += pattern.size();
    } else {
      const std::size_t len = CharLengthAt(text, pos);
      out.append(text, pos, len);
      pos += len;
    }
  }
  // Copies the tail too short to hold the pattern: for "aba" and pattern "ab", the final "a".
  if (pos < text.size()) {
    out.append(text, pos, std::string::npos);
  }
  text = std::move(out);
}
