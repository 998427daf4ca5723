#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/text/Token.h"
#include "02-base/text/Tokenizer.h"

class CPath;

// Replays a token sequence through the tokenizer interface, so a compiler reads a pre-tokenised script exactly as
// it reads the text. A token list is not a lexer: ReadInteger does not fall back to a numeral, and nothing stands
// between the tokens. A kind outside 128-133 is kept: NextToken returns it and every typed reader refuses it.
class CTokenList : public CTokenizer {
 public:
  int NextToken(std::string& text) override;
  int ReadString(std::string& text) override;
  int ReadChar(std::string& text) override;
  int ReadIdentifier(std::string& text) override;
  int ReadNumeral(std::string& text) override;
  int ReadInteger(std::string& text) override;
  int ReadOperator(std::string& text) override;
  int PeekToken(std::string& text) override;
  int ExpectOperator(std::string_view op) override;
  // The line of the next token; -1 past the end.
  int GetLine() override;
  bool IsEnd() override;
  void SkipToken() override;
  TokenPosition GetPosition() override;
  void SetPosition(const TokenPosition& position) override;

  // Reads a TOKENSET file (from disk, else from its folder's pack): 0 loaded, 1 the file could not be read, 2 the
  // magic is not "TOKENSET", 3 the version is not 100. A file that ends inside a record throws CException_IO
  // naming the file. The index stays where it is: a list is loaded once, right after it is made.
  int Load(const CPath& path);

  // Replaces the tokens; the index stays where it is (a list is filled once, right after it is made).
  void SetTokens(std::vector<CToken> tokens) { tokens_ = std::move(tokens); }
  const std::vector<CToken>& Tokens() const { return tokens_; }

 private:
  // The next token, or null past the end.
  const CToken* Next() const;
  int ReadKind(int kind, std::string& text);

  int index_ = 0;
  std::vector<CToken> tokens_;
};
