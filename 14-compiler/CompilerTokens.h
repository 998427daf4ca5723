#pragma once

#include <string>
#include <string_view>

#include "02-base/text/OperatorTable.h"
#include "02-base/text/Tokenizer.h"

// Small look-ahead helpers of the compiler's readers.

// Whether the next token is that operator; nothing is read.
inline bool PeekOperator(CTokenizer& tokens, std::string_view op) {
  std::string text;
  return tokens.PeekToken(text) == kTokenOperator && IsSameOperator(text, op);
}

// Reads the operator when it stands next; tells whether it did.
inline bool SkipOperator(CTokenizer& tokens, std::string_view op) {
  if (!PeekOperator(tokens, op)) {
    return false;
  }
  tokens.SkipToken();
  return true;
}
