#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one token-reader interface of every text format: the free-form script lexer, the line lexer and the token
// list that replays a TOKENSET file all read the same tokens through it, so a client cannot tell them apart.

// Token kinds, returned by NextToken and PeekToken.
inline constexpr int kTokenInteger = 128;     // digits only: 123
inline constexpr int kTokenIdentifier = 129;  // letters, digits, '_' and two-byte characters, not starting a digit
inline constexpr int kTokenNumeral = 130;     // a digit followed by letters, digits, '_' or two-byte characters: 12px
inline constexpr int kTokenString = 131;      // "..." without its quotes
inline constexpr int kTokenChar = 132;        // '...' without its quotes
inline constexpr int kTokenOperator = 133;    // the longest operator of the operator table

// Result codes of the reading operations (NextToken and PeekToken return a kind in place of kLexOk).
inline constexpr int kLexOk = 0;
inline constexpr int kLexEnd = 2;         // nothing but blanks and comments remain
inline constexpr int kLexMismatch = 3;    // the expected token does not stand next, or a literal is not closed
inline constexpr int kLexBadLiteral = 4;  // a tab, a CR LF or a 0 byte inside a string or character literal
inline constexpr int kLexEndOfLine = 5;   // the line lexer met the end of its line

// How every client tests a result: kinds (128 and up) and success are no errors.
inline bool IsLexError(int code) { return code != 0 && code < 100; }

// A place to return to. For the lexers {byte offset into the text, line}; for a token list the second word is the
// token index and the first carries nothing.
struct TokenPosition {
  std::int32_t position = 0;
  std::int32_t line = 0;
};

class CTokenizer {
 public:
  virtual ~CTokenizer() = default;

  virtual int NextToken(std::string& text) = 0;
  virtual int ReadString(std::string& text) = 0;
  virtual int ReadChar(std::string& text) = 0;
  virtual int ReadIdentifier(std::string& text) = 0;
  virtual int ReadNumeral(std::string& text) = 0;
  virtual int ReadInteger(std::string& text) = 0;
  virtual int ReadOperator(std::string& text) = 0;
  virtual int PeekToken(std::string& text) = 0;
  virtual int ExpectOperator(std::string_view op) = 0;
  virtual int GetLine() = 0;
  virtual bool IsEnd() = 0;
  virtual void SkipToken() = 0;
  virtual TokenPosition GetPosition() = 0;
  virtual void SetPosition(const TokenPosition& position) = 0;

 protected:
  CTokenizer() = default;
  CTokenizer(const CTokenizer&) = default;
  CTokenizer& operator=(const CTokenizer&) = default;
};
