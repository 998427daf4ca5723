// Both lexers over arbitrary bytes in a buffer of exactly their length: no read beyond it, no hang, and peeking
// then skipping lands where reading does. The first byte picks the lexer and the comment switch.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "02-base/text/LineLexer.h"
#include "02-base/text/ScriptLexer.h"

namespace {

void LexerCheck(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

void FuzzScriptLexer(const char* text, int length, bool comments) {
  CScriptLexer lexer(text, length, comments);
  // Every token consumes at least one byte, so the scan ends within length + 1 steps.
  for (int step = 0; step <= length + 1; ++step) {
    CScriptLexer peeker = lexer;
    std::string peeked;
    const int peekedKind = peeker.PeekToken(peeked);
    peeker.SkipToken();
    std::string token;
    const int kind = lexer.NextToken(token);
    LexerCheck(kind == peekedKind && token == peeked);
    LexerCheck(lexer.GetPosition().position == peeker.GetPosition().position);
    LexerCheck(lexer.GetLine() == peeker.GetLine());
    if (IsLexError(kind)) {
      LexerCheck(kind != kLexEnd || lexer.IsEnd());
      return;
    }
  }
  LexerCheck(false);
}

void FuzzLineLexer(const char* text, int length, bool comments) {
  CLineLexer lexer(text, length, comments);
  // Each pass of the client loop moves to another line or reads a token.
  for (int step = 0; step <= 3 * length + 4; ++step) {
    if (lexer.IsEnd()) {
      return;
    }
    if (lexer.AtEndOfLine()) {
      lexer.NextLine();
      continue;
    }
    std::string token;
    const int kind = lexer.NextToken(token);
    if (kind == kLexMismatch || kind == kLexBadLiteral) {
      std::string rest;
      LexerCheck(lexer.ReadLine(rest) == kLexOk);
    }
  }
  LexerCheck(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1u << 20)) {
    return 0;
  }
  const std::uint8_t mode = data[0];
  const int length = static_cast<int>(size - 1);
  // Exactly length bytes, so the sanitizer catches a look-ahead beyond the end.
  std::unique_ptr<char[]> text;
  if (length > 0) {
    text = std::make_unique<char[]>(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
      text[static_cast<std::size_t>(i)] = static_cast<char>(data[i + 1]);
    }
  }
  const bool comments = (mode & 1) != 0;
  if ((mode & 2) != 0) {
    FuzzLineLexer(text.get(), length, comments);
  } else {
    FuzzScriptLexer(text.get(), length, comments);
  }
  return 0;
}
