/*
 * Reads script text one line at a time, so that tokens stay within a line until the caller moves
 * on. SkipBlanksInLine serves both the end-of-line tests and the token skip, and leaves
 * openComment_ set when a block comment outlasts its line. NextLine then finishes that comment,
 * while lineStart_ follows each move to a new line.
 */
#include "02-base/text/LineLexer.h"

namespace {

constexpr int kLineLexerFileId = 10322;

}  // namespace

void CLineLexer::SetText(const char* text, int length, bool comments) {
  AttachText(text, length, comments, kLineLexerFileId, 438);
  openComment_ = false;
  lineStart_ = 0;
}

bool CLineLexer::IsEnd() { return pos_ >= End(); }

bool CLineLexer::IsAtLineStart() { return pos_ == lineStart_; }

// The later tests cover the stops where SkipBlanksInLine returns false, such as the end of the
// text.
bool CLineLexer::IsEndOfLine() { return SkipBlanksInLine() || pos_ == End() || IsCrLfAt(pos_); }

bool CLineLexer::AtEndOfLine() { return IsEndOfLine(); }

// Prefixes are a few bytes: compared in place rather than by a library call.
bool CLineLexer::StartsWith(std::string_view prefix) {
  const std::string_view rest = text_.substr(pos_);
  if (rest.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (rest[i] != prefix[i]) {
      return false;
    }
  }
  return true;
}

void CLineLexer::NextLine() {
  if (pos_ >= End()) {
    return;
  }
  if (openComment_) {
    // Each pass moves one line on and looks for the comment's close, ending at the latest with the
    // text.
    do {
      MoveToNextLine(FindCrLf(pos_));
      if (SkipBlockCommentBody(true) == CommentStop::Closed) {
        openComment_ = false;
      }
    } while (openComment_ && !IsEnd());
  } else {
    MoveToNextLine(FindCrLf(pos_));
  }
  SkipBlanksInLine();
}

int CLineLexer::ReadLine(std::string& text) {
  if (pos_ >= End()) {
    return kLexEnd;
  }
  const int crlf = FindCrLf(pos_);
  text.assign(text_.substr(pos_, crlf - pos_));
  MoveToNextLine(crlf);
  return kLexOk;
}

int CLineLexer::SkipToToken() {
  if (SkipBlanksInLine()) {
    return kLexEndOfLine;
  }
  return pos_ == End() ? kLexEnd : kLexOk;
}

bool CLineLexer::SkipBlanksInLine() {
  while (pos_ < End()) {
    // A lead byte is none of the bytes tested here: it ends the skip like any other.
    const char c = text_[pos_];
    if (c == ' ' || c == '\t') {
      ++pos_;
    } else if (c == '\r' && IsCrLfAt(pos_)) {
      return true;
    } else if (c == '/' && comments_ && IsPairAt(pos_, '/', '/')) {
      // Stops at the CR LF and not past it, so NextLine still finds the line's end.
      pos_ = FindCrLf(pos_ + 2);
      return true;
    } else if (c == '/' && comments_ && IsPairAt(pos_, '/', '*')) {
      // Set before the body is scanned, so it stays set for NextLine when the close is not found.
      openComment_ = true;
      pos_ += 2;
      if (SkipBlockCommentBody(true) == CommentStop::Closed) {
        openComment_ = false;
      }
    } else {
      return false;
    }
  }
  return false;
}

void CLineLexer::MoveToNextLine(int crlf) {
  if (MovePastCrLf(crlf)) {
    lineStart_ = pos_;
  }
}
