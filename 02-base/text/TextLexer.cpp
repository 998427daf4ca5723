#include "02-base/text/TextLexer.h"

#include <algorithm>
#include <array>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/OperatorTable.h"
#include "02-base/text/SjisString.h"

namespace {

// Every token and every word runs through these tests byte by byte: one table look-up answers them all.
enum : unsigned char {
  kTextByteWord = 1,   // a letter, a digit or '_': goes on a word
  kTextByteDigit = 2,  // starts an integer or a numeral
  kTextByteStart = 4,  // a letter, '_' or a lead byte: starts an identifier
  kTextByteLead = 8,   // the first byte of a two-byte character
};

constexpr std::array<unsigned char, 256> MakeTextByteClasses() {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    const bool lead = IsLeadByte(static_cast<unsigned char>(c));
    unsigned char bits = 0;
    if (letter || digit || c == '_') {
      bits |= kTextByteWord;
    }
    if (digit) {
      bits |= kTextByteDigit;
    }
    if (letter || c == '_' || lead) {
      bits |= kTextByteStart;
    }
    if (lead) {
      bits |= kTextByteLead;
    }
    classes[static_cast<std::size_t>(c)] = bits;
  }
  return classes;
}

constexpr std::array<unsigned char, 256> kTextByteClasses = MakeTextByteClasses();

unsigned char TextByteClass(unsigned char c) { return kTextByteClasses[c]; }

// Tokens whose text is their bytes as they stand in the source (string and character literals drop backslashes).
bool IsTakenAsItStands(int kind) {
  return kind == kTokenIdentifier || kind == kTokenOperator || kind == kTokenInteger || kind == kTokenNumeral;
}
bool IsDigit(unsigned char c) { return (TextByteClass(c) & kTextByteDigit) != 0; }
bool StartsWord(unsigned char c) { return (TextByteClass(c) & kTextByteStart) != 0; }

}  // namespace

void CTextLexer::AttachText(const char* text, int length, bool comments, int fileId, int line) {
  if (length < 0 || (text == nullptr && length != 0)) {
    RaiseInternalError(fileId, line);
  }
  text_ = std::string_view(text, static_cast<std::size_t>(length));
  pos_ = 0;
  line_ = 1;
  comments_ = comments;
  peeked_ = false;
  tokenStart_ = -1;
}

// A lead byte followed by a 0 byte is no two-byte character: the 0 stays a byte of its own, which no token takes.
int CTextLexer::CharEnd(int p) const {
  return IsLeadByte(ByteAt(p)) && p + 1 < End() && text_[p + 1] != '\0' ? p + 2 : p + 1;
}

int CTextLexer::FindCrLf(int from) const {
  int p = from;
  while (p < End() && !IsCrLfAt(p)) {
    p = CharEnd(p);
  }
  return std::min(p, End());
}

bool CTextLexer::MovePastCrLf(int crlf) {
  if (crlf >= End()) {
    pos_ = End();
    return false;
  }
  ++line_;
  pos_ = crlf + 2;
  return true;
}

CTextLexer::CommentStop CTextLexer::SkipBlockCommentBody(bool stopAtLineEnd) {
  while (pos_ < End()) {
    if (IsPairAt(pos_, '*', '/')) {
      pos_ += 2;
      return CommentStop::Closed;
    }
    if (IsCrLfAt(pos_)) {
      if (stopAtLineEnd) {
        return CommentStop::LineEnd;
      }
      ++line_;
      pos_ += 2;
      continue;
    }
    pos_ = CharEnd(pos_);
  }
  return CommentStop::TextEnd;
}

int CTextLexer::SkipToTokenOnce() {
  if (pos_ == tokenStart_) {
    return kLexOk;
  }
  const int result = SkipToToken();
  if (result == kLexOk) {
    tokenStart_ = pos_;
  }
  return result;
}

template <typename Accept>
int CTextLexer::StartToken(Accept accept) {
  const int result = SkipToTokenOnce();
  if (result != kLexOk) {
    return result;
  }
  return accept(ByteAt(pos_)) ? kLexOk : kLexMismatch;
}

int CTextLexer::WordEnd(int p) const {
  while (p < End()) {
    const unsigned char bits = TextByteClass(ByteAt(p));
    if ((bits & kTextByteWord) != 0) {
      ++p;
    } else if ((bits & kTextByteLead) != 0) {
      p = CharEnd(p);
    } else {
      break;
    }
  }
  return p;
}

bool CTextLexer::TakePeeked(int kind, std::string& text) {
  if (!peeked_ || pos_ != peekStart_ || peekKind_ != kind) {
    return false;
  }
  text.assign(text_.substr(peekTokenStart_, peekEnd_ - peekTokenStart_));
  pos_ = peekEnd_;
  line_ = peekEndLine_;
  peeked_ = false;
  return true;
}

int CTextLexer::NextToken(std::string& text) {
  if (peeked_ && pos_ == peekStart_ && IsTakenAsItStands(peekKind_)) {
    const int kind = peekKind_;
    TakePeeked(kind, text);
    return kind;
  }
  const int skipped = SkipToTokenOnce();
  if (skipped != kLexOk) {
    return skipped;
  }
  tokenLine_ = line_;
  // Dispatched through the virtual readers so that a subclass's reader is the one used.
  const unsigned char c = ByteAt(pos_);
  const unsigned char bits = TextByteClass(c);
  int result;
  int kind;
  if ((bits & kTextByteStart) != 0) {
    result = ReadIdentifier(text);
    kind = kTokenIdentifier;
  } else if (c == '"') {
    result = ReadString(text);
    kind = kTokenString;
  } else if (c == '\'') {
    result = ReadChar(text);
    kind = kTokenChar;
  } else if ((bits & kTextByteDigit) != 0) {
    result = ReadInteger(text);
    kind = kTokenInteger;
    if (result != kLexOk) {
      result = ReadNumeral(text);
      kind = kTokenNumeral;
    }
  } else {
    result = ReadOperator(text);
    kind = kTokenOperator;
  }
  return result == kLexOk ? kind : result;
}

int CTextLexer::ReadString(std::string& text) { return ReadQuoted('"', text); }

int CTextLexer::ReadChar(std::string& text) { return ReadQuoted('\'', text); }

int CTextLexer::ReadQuoted(char quote, std::string& text) {
  const int started = StartToken([quote](unsigned char c) { return c == static_cast<unsigned char>(quote); });
  if (started != kLexOk) {
    return started;
  }
  // No escape translation: a backslash is dropped and the character after it kept as it stands. Runs between
  // backslashes are appended whole.
  text.clear();
  int p = pos_ + 1;
  int runStart = p;
  while (p < End()) {
    const char c = text_[p];
    if (c == quote) {
      text.append(text_.substr(runStart, p - runStart));
      pos_ = p + 1;
      return kLexOk;
    }
    // Strings are stored zero-terminated: a 0 byte inside one could not survive a save.
    if (c == '\t' || c == '\0' || IsCrLfAt(p)) {
      return kLexBadLiteral;
    }
    if (c == '\\') {
      text.append(text_.substr(runStart, p - runStart));
      ++p;
      if (p >= End()) {
        return kLexMismatch;
      }
      if (text_[p] == '\t' || text_[p] == '\0' || IsCrLfAt(p)) {
        return kLexBadLiteral;
      }
      runStart = p;
    }
    p = CharEnd(p);
  }
  return kLexMismatch;
}

int CTextLexer::ReadIdentifier(std::string& text) {
  return TakePeeked(kTokenIdentifier, text) ? kLexOk : ReadWord(StartsWord, text);
}

int CTextLexer::ReadNumeral(std::string& text) { return ReadWord(IsDigit, text); }

int CTextLexer::ReadWord(bool (*startsWord)(unsigned char), std::string& text) {
  const int started = StartToken(startsWord);
  if (started != kLexOk) {
    return started;
  }
  const int end = WordEnd(pos_);
  text.assign(text_.substr(pos_, end - pos_));
  pos_ = end;
  return kLexOk;
}

int CTextLexer::ReadInteger(std::string& text) {
  const int started = StartToken(IsDigit);
  if (started != kLexOk) {
    return started;
  }
  int end = pos_;
  while (end < End() && IsDigit(ByteAt(end))) {
    ++end;
  }
  if (end < End() && StartsWord(ByteAt(end))) {
    return kLexMismatch;
  }
  text.assign(text_.substr(pos_, end - pos_));
  pos_ = end;
  return kLexOk;
}

int CTextLexer::ReadOperator(std::string& text) {
  if (TakePeeked(kTokenOperator, text)) {
    return kLexOk;
  }
  const int skipped = SkipToTokenOnce();
  if (skipped != kLexOk) {
    return skipped;
  }
  const int length = ScanOperator(text_.substr(pos_), text);
  if (length == 0) {
    return kLexMismatch;
  }
  pos_ += length;
  return kLexOk;
}

int CTextLexer::ExpectOperator(std::string_view op) {
  if (peeked_ && pos_ == peekStart_ && peekKind_ == kTokenOperator) {
    const std::string_view peeked = text_.substr(peekTokenStart_, peekEnd_ - peekTokenStart_);
    // Operators are a byte or two: compared in place rather than by a library call.
    if (!IsSameOperator(peeked, op)) {
      // Where a scan would have stopped: on the token, past the blanks before it.
      pos_ = peekTokenStart_;
      line_ = peekTokenLine_;
      return kLexMismatch;
    }
    pos_ = peekEnd_;
    line_ = peekEndLine_;
    peeked_ = false;
    return kLexOk;
  }
  const int skipped = SkipToTokenOnce();
  if (skipped != kLexOk) {
    return skipped;
  }
  const int length = MatchOperator(text_.substr(pos_), op);
  if (length == 0) {
    return kLexMismatch;
  }
  pos_ += length;
  return kLexOk;
}

int CTextLexer::PeekToken(std::string& text) {
  // The same token peeked again (a literal reader looks at the token after a number, then its caller does): taken
  // from the record when its text is its bytes as they stand.
  if (peeked_ && pos_ == peekStart_ && IsTakenAsItStands(peekKind_)) {
    text.assign(text_.substr(peekTokenStart_, peekEnd_ - peekTokenStart_));
    return peekKind_;
  }
  const int startPos = pos_;
  const int startLine = line_;
  peeked_ = false;
  const int result = NextToken(text);
  peekKind_ = result;
  peekTokenStart_ = tokenStart_;
  peekTokenLine_ = tokenLine_;
  peekStart_ = startPos;
  peekEnd_ = pos_;
  peekEndLine_ = line_;
  pos_ = startPos;
  line_ = startLine;
  peeked_ = true;
  return result;
}

void CTextLexer::SkipToken() {
  if (peeked_ && pos_ == peekStart_) {
    pos_ = peekEnd_;
    line_ = peekEndLine_;
    peeked_ = false;
    return;
  }
  std::string scratch;
  NextToken(scratch);
}

void CTextLexer::SetPosition(const TokenPosition& position) {
  pos_ = std::clamp(position.position, 0, End());
  line_ = position.line;
}
