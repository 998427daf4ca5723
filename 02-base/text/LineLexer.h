#pragma once

#include <string>
#include <string_view>

#include "02-base/text/TextLexer.h"

// The line-oriented lexer of the adventure scripts: the same tokens as the script lexer, but a reader never
// crosses a CR LF on its own. At the end of a line it returns kLexEndOfLine and the client moves on with NextLine.
// A "/*" comment may still run over several lines.
//
// A file is read with the loop: while not IsEnd: when AtEndOfLine, NextLine; otherwise look at the line with
// StartsWith and read the statement.
class CLineLexer : public CTextLexer {
 public:
  CLineLexer() { SetText(nullptr, 0, false); }
  CLineLexer(const char* text, int length, bool comments) { SetText(text, length, comments); }

  // Starts over on another text; a negative length is an internal error.
  void SetText(const char* text, int length, bool comments);

  // True when the position is the end of the text; blanks are not skipped first.
  bool IsEnd() override;

  virtual bool IsAtLineStart();
  // Skips blanks and comments of the line; true when the line ends there (a CR LF, a "//" comment or the end of
  // the text).
  virtual bool IsEndOfLine();
  virtual bool AtEndOfLine();
  // True when prefix stands at the position (nothing skipped, nothing consumed). A prefix cut off by the end of
  // the text does not match.
  virtual bool StartsWith(std::string_view prefix);
  // Moves to the first token of the next line, continuing an open "/*" comment over the lines it spans.
  virtual void NextLine();
  // The rest of the line without its CR LF, moving past it; a last line without CR LF is returned whole.
  // kLexEnd at the end of the text.
  virtual int ReadLine(std::string& text);
  // The bytes from the position to the line's CR LF (or the end of the text); nothing is consumed.
  std::string_view RestOfLine() const {
    return text_.substr(static_cast<std::size_t>(pos_), static_cast<std::size_t>(FindCrLf(pos_) - pos_));
  }

 protected:
  int SkipToToken() override;

 private:
  // Skips blanks and comments within the line; true when it reached the end of the line.
  bool SkipBlanksInLine();
  // Moves past the CR LF at crlf onto the next line, or to the end of the text when crlf is End().
  void MoveToNextLine(int crlf);

  bool openComment_ = false;
  int lineStart_ = 0;
};
