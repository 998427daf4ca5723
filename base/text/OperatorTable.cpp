#include "base/text/OperatorTable.h"

#include <array>

namespace {

// The multi-byte entries, in the order of the table.
constexpr std::array<std::string_view, 16> kLongOperators = {
    "//", "/*", "*/", "-=", "+=", "*=", "/=", "++", "--", ">=", "<=", "==", "!=", "&&", "||", "::"};

constexpr std::string_view kSingleOperators = ",(){}[];:+-*/=><!$&%.#@?\\";

constexpr std::array<bool, 256> MakeSingleSet() {
  std::array<bool, 256> set{};
  for (const char c : kSingleOperators) {
    set[static_cast<unsigned char>(c)] = true;
  }
  return set;
}

constexpr std::array<bool, 256> kIsSingleOperator = MakeSingleSet();

// Length of the multi-byte entry standing at the start of text (0 when none). Every entry is two bytes and no two
// are equal, so at most one can match and the longest-match rule needs no search: the second byte decides.
constexpr int LongEntryLength(std::string_view text) {
  if (text.size() < 2) {
    return 0;
  }
  const char second = text[1];
  bool match = false;
  switch (text[0]) {
    case '/':
      match = second == '/' || second == '*' || second == '=';
      break;
    case '*':
      match = second == '/' || second == '=';
      break;
    case '-':
      match = second == '=' || second == '-';
      break;
    case '+':
      match = second == '=' || second == '+';
      break;
    case '>':
    case '<':
    case '=':
    case '!':
      match = second == '=';
      break;
    case '&':
      match = second == '&';
      break;
    case '|':
      match = second == '|';
      break;
    case ':':
      match = second == ':';
      break;
    default:
      break;
  }
  return match ? 2 : 0;
}

// The switch above is the list written out: every pair of printable bytes matches exactly when it is an entry.
constexpr bool LongEntriesMatchList() {
  for (int first = 0x20; first < 0x7F; ++first) {
    for (int second = 0x20; second < 0x7F; ++second) {
      const char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
      const std::string_view text(pair, 2);
      bool listed = false;
      for (const std::string_view entry : kLongOperators) {
        listed = listed || entry == text;
      }
      if (listed != (LongEntryLength(text) == 2)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(LongEntriesMatchList());

bool IsSingleOperator(std::string_view text) {
  return !text.empty() && kIsSingleOperator[static_cast<unsigned char>(text.front())];
}

}  // namespace

void InitOperatorTable() {}

int ScanOperator(std::string_view text, std::string& out) {
  const int length = LongEntryLength(text);
  if (length != 0) {
    out.assign(text.data(), static_cast<std::size_t>(length));
    return length;
  }
  if (IsSingleOperator(text)) {
    out.assign(1, text.front());
    return 1;
  }
  return 0;
}

int MatchOperator(std::string_view text, std::string_view op) {
  if (LongEntryLength(text) != 0) {
    return op.size() == 2 && op[0] == text[0] && op[1] == text[1] ? 2 : 0;
  }
  if (op.size() == 1 && IsSingleOperator(text) && text.front() == op.front()) {
    return 1;
  }
  return 0;
}
