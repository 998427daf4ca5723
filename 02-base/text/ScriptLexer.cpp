#include "02-base/text/ScriptLexer.h"

#include <limits>

namespace {

constexpr int kScriptLexerFileId = 10330;

// Texts beyond the int range give a negative length, which SetText reports.
int LengthOf(const std::string& text) {
  return text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(text.size());
}

}  // namespace

CScriptLexer::CScriptLexer(const std::string& text, bool comments) { SetText(text.data(), LengthOf(text), comments); }

CScriptLexer::CScriptLexer(const char* text, int length, bool comments) { SetText(text, length, comments); }

void CScriptLexer::SetText(const char* text, int length, bool comments) {
  AttachText(text, length, comments, kScriptLexerFileId, 465);
}

bool CScriptLexer::IsEnd() {
  SkipBlanks();
  return pos_ == End();
}

void CScriptLexer::SkipLineComment() { MovePastCrLf(FindCrLf(pos_)); }

int CScriptLexer::SkipToToken() {
  SkipBlanks();
  return pos_ == End() ? kLexEnd : kLexOk;
}

// A lead byte and every byte but a space, a tab, a CR and a slash end the skip at once: the test runs before every
// token, and most tokens stand right after a single space or none.
void CScriptLexer::SkipBlanks() {
  while (pos_ < End()) {
    const char c = text_[pos_];
    if (c == ' ' || c == '\t') {
      ++pos_;
    } else if (c == '\r' && IsCrLfAt(pos_)) {
      ++line_;
      pos_ += 2;
    } else if (c == '/' && comments_ && IsPairAt(pos_, '/', '/')) {
      pos_ += 2;
      SkipLineComment();
    } else if (c == '/' && comments_ && IsPairAt(pos_, '/', '*')) {
      pos_ += 2;
      SkipBlockCommentBody(false);
    } else {
      return;
    }
  }
}
