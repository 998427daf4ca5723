#pragma once

#include <string>
#include <string_view>

// The operators every lexer knows. Multi-byte operators win over their one-byte prefixes by the longest-match rule;
// a vertical bar alone, a caret and a tilde are not operators.

// Makes sure the table exists before the first operator is read. The table is constant data, so this is cheap
// and may be called any number of times.
void InitOperatorTable();

// Length of the operator at the start of text (0 when none) and its text in out. Looks no further than text's end.
int ScanOperator(std::string_view text, std::string& out);

// Length of op when op is the operator standing at the start of text by the longest-match rule, else 0: so "="
// does not match at "==" and "/" does not match at "//".
int MatchOperator(std::string_view text, std::string_view op);

// Whether two operator texts are equal. Operators are a byte or two: an inline compare costs less than the
// library call a string compare makes.
inline bool IsSameOperator(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}
