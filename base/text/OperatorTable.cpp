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

// The longest multi-byte entry standing at the start of text; empty when none.
std::string_view LongestListEntry(std::string_view text) {
  std::string_view best;
  for (const std::string_view entry : kLongOperators) {
    if (entry.size() > best.size() && text.starts_with(entry)) {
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
    return entry == op ? static_cast<int>(entry.size()) : 0;
  }
  if (op.size() == 1 && IsSingleOperator(text) && text.front() == op.front()) {
    return 1;
  }
  return 0;
}
