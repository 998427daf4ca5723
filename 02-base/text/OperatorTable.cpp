#include "02-base/text/OperatorTable.h"

#include <array>

namespace {

// The multi-byte entries, in the order of the table.
constexpr std::array<std::string_view, 16> kLongOperators = {"//", "/*", "*/", "-=", "+=", "*=", "/=", "++",
                                                             "--", ">=", "<=", "==", "!=", "&&", "||", "::"};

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

// The switch above is the list written out: every entry is a printable pair that matches, the entries differ, and
// no more printable pairs match than there are entries, so exactly the entries match. Counting the matches instead
// of searching the list for every pair keeps the proof well inside the compilers' default budget of evaluation steps.
constexpr bool LongEntriesMatchList() {
  for (std::size_t i = 0; i < kLongOperators.size(); ++i) {
    for (const char c : kLongOperators[i]) {
      if (c < 0x20 || c >= 0x7F) {
        return false;
      }
    }
    if (LongEntryLength(kLongOperators[i]) != 2) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (kLongOperators[i] == kLongOperators[j]) {
        return false;
      }
    }
  }
  std::size_t matches = 0;
  for (int first = 0x20; first < 0x7F; ++first) {
    for (int second = 0x20; second < 0x7F; ++second) {
      const char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
      if (LongEntryLength(std::string_view(pair, 2)) == 2) {
        ++matches;
      }
    }
  }
  return matches == kLongOperators.size();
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
