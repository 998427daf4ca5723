#include "base/text/OperatorTable.h"

#include <array>

namespace {

// In the order of the table: on equal lengths the earlier entry wins.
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

// The first bytes of the multi-byte entries: most tokens start with none of them and need no list search.
constexpr std::array<bool, 256> MakeLongStartSet() {
  std::array<bool, 256> set{};
  for (const std::string_view entry : kLongOperators) {
    set[static_cast<unsigned char>(entry.front())] = true;
  }
  return set;
}

constexpr std::array<bool, 256> kStartsLongOperator = MakeLongStartSet();

// The longest multi-byte entry standing at the start of text; empty when none.
std::string_view LongestListEntry(std::string_view text) {
  std::string_view best;
  if (text.size() < 2 || !kStartsLongOperator[static_cast<unsigned char>(text.front())]) {
    return best;
  }
  for (const std::string_view entry : kLongOperators) {
    if (entry.size() > best.size() && entry[0] == text[0] && entry[1] == text[1] &&
        text.starts_with(entry)) {
      best = entry;
    }
  }
  return best;
}

bool IsSingleOperator(std::string_view text) {
  return !text.empty() && kIsSingleOperator[static_cast<unsigned char>(text.front())];
}

}  // namespace

void InitOperatorTable() {}

int ScanOperator(std::string_view text, std::string& out) {
  const std::string_view entry = LongestListEntry(text);
  if (!entry.empty()) {
    out.assign(entry);
    return static_cast<int>(entry.size());
  }
  if (IsSingleOperator(text)) {
    out.assign(1, text.front());
    return 1;
  }
  return 0;
}

int MatchOperator(std::string_view text, std::string_view op) {
  const std::string_view entry = LongestListEntry(text);
  if (!entry.empty()) {
    return IsSameOperator(entry, op) ? static_cast<int>(entry.size()) : 0;
  }
  if (op.size() == 1 && IsSingleOperator(text) && text.front() == op.front()) {
    return 1;
  }
  return 0;
}
