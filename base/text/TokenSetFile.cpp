#include "base/text/TokenSetFile.h"

#include <string>

int CollectTokens(CScriptLexer& lexer, std::vector<CToken>& tokens) {
  tokens.clear();
  for (;;) {
    std::string text;
    const int kind = lexer.NextToken(text);
    if (IsLexError(kind)) {
      return kind;
    }
    // The lexer's line after a token is the token's own: a token never spans a CR LF.
    tokens.push_back({lexer.GetLine(), static_cast<std::uint8_t>(kind), std::move(text)});
  }
}
