#pragma once

#include <string>
#include <string_view>

#include "02-base/text/Tokenizer.h"

// What the script lexer and the line lexer share: the token rules over a Shift-JIS text. A byte in 0x81-0x9F or
// 0xE0-0xFC and the byte after it form one character whose trail byte is never read as a quote, a backslash or a
// slash. The two lexers differ only in how they skip blanks before a token and in where their text ends for IsEnd.
//
// The lexer neither owns nor copies its text: the buffer must outlive it. Every look-ahead is bounded by the end
// of the text, so no terminator is needed, and a lead byte in the last position is a one-byte character.
class CTextLexer : public CTokenizer {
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
  int GetLine() override { return line_; }
  void SkipToken() override;
  TokenPosition GetPosition() override { return {pos_, line_}; }
  // A position outside the text is pulled back into it.
  void SetPosition(const TokenPosition& position) override;

 protected:
  CTextLexer() = default;

  // Starts over at the beginning of text. A negative length is an internal error reported under fileId and line.
  void AttachText(const char* text, int length, bool comments, int fileId, int line);

  // The blank skipping that runs before every token: kLexOk when a token may start at the position, kLexEnd at the
  // end of the text, kLexEndOfLine when the line lexer met the end of its line.
  virtual int SkipToToken() = 0;

  enum class CommentStop { Closed, LineEnd, TextEnd };
  // Skips the body of a "/*" comment from the position: past the closing "*/" (Closed), onto the CR of a CR LF
  // when stopAtLineEnd (LineEnd; otherwise the line is counted and the scan goes on), or to the end (TextEnd).
  CommentStop SkipBlockCommentBody(bool stopAtLineEnd);

  int End() const { return static_cast<int>(text_.size()); }
  unsigned char ByteAt(int p) const { return static_cast<unsigned char>(text_[static_cast<std::size_t>(p)]); }
  bool IsCrLfAt(int p) const { return p + 1 < End() && text_[p] == '\r' && text_[p + 1] == '\n'; }
  bool IsPairAt(int p, char first, char second) const {
    return p + 1 < End() && text_[p] == first && text_[p + 1] == second;
  }
  // Offset after the character at p: two bytes for a lead byte with a byte after it, else one.
  int CharEnd(int p) const;
  // Offset of the next CR LF at or after from, stepping over two-byte characters; End() when none follows.
  int FindCrLf(int from) const;
  // Moves past the CR LF at crlf, counting the line, and returns true; at the end of the text (crlf == End())
  // moves to the end and returns false.
  bool MovePastCrLf(int crlf);

  std::string_view text_;
  int pos_ = 0;
  int line_ = 1;
  bool comments_ = false;

 private:
  int ReadQuoted(char quote, std::string& text);
  // A run of identifier characters whose first byte passes startsWord (identifiers and numerals).
  int ReadWord(bool (*startsWord)(unsigned char), std::string& text);
  // Runs SkipToToken and, when a token may start, reports whether its first byte passes accept.
  template <typename Accept>
  int StartToken(Accept accept);
  // SkipToToken, run only where no token was found to start yet: a reader called by NextToken would otherwise
  // skip the blanks a second time. Whether a token starts at a position depends on the text alone.
  int SkipToTokenOnce();
  // End of the run of identifier characters (letters, digits, '_', two-byte characters) starting at p.
  int WordEnd(int p) const;

  // A token read right after it was peeked at is taken from the peek: the readers would scan it a second time.
  // Returns true and fills text when the peeked token stands at the position and is of that kind, whose text is
  // its bytes as they stand (identifiers, numbers and operators).
  bool TakePeeked(int kind, std::string& text);

  bool peeked_ = false;
  int peekKind_ = 0;
  // Where the last token found by blank skipping starts (-1 for none yet).
  int tokenStart_ = -1;
  int tokenLine_ = 1;
  int peekTokenStart_ = 0;
  int peekTokenLine_ = 1;
  int peekStart_ = 0;
  int peekEnd_ = 0;
  int peekEndLine_ = 0;
};
