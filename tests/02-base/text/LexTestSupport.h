#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "02-base/text/Tokenizer.h"

// Reads tokens with NextToken until it gives an error code and writes them as "kind:text" items, the code that
// ended the scan last ("end:2"). The line of each token is added when withLines is set ("line/kind:text").
inline std::vector<std::string> ReadAll(CTokenizer& tokenizer, bool withLines = false) {
  std::vector<std::string> items;
  for (int guard = 0; guard < 10000; ++guard) {
    std::string text;
    const int kind = tokenizer.NextToken(text);
    if (IsLexError(kind)) {
      items.push_back("end:" + std::to_string(kind));
      break;
    }
    const std::string line = withLines ? std::to_string(tokenizer.GetLine()) + "/" : "";
    items.push_back(line + std::to_string(kind) + ":" + text);
  }
  return items;
}

// The first length bytes of memory in a buffer of exactly that length, so that a read beyond the end is caught by
// the sanitizer build.
inline std::unique_ptr<char[]> ExactBuffer(const std::string& memory, int length) {
  auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(length));
  std::copy_n(memory.data(), length, buffer.get());
  return buffer;
}
