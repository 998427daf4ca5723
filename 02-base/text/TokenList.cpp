/*
 * Hands out a loaded token vector one entry at a time through an index. Every reader looks at the
 * current entry through Next, and a reader that consumes it steps the index on. A refused read
 * changes neither the index nor the caller's text, so a client can try one typed reader after
 * another on the same token.
 */
#include "02-base/text/TokenList.h"

#include <limits>

#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/TokenSetFile.h"

int CTokenList::Load(const CPath& path) {
  std::vector<std::uint8_t> bytes;
  if (LoadFile(path, bytes, true) != 0) {
    return kTokenSetUnreadable;
  }
  CBinaryStream stream(false, &bytes);
  stream.SetFile(&path);
  // ReadTokenSet checks magic and version before it clears its target, so a refused header leaves
  // tokens_ as it was.
  return ReadTokenSet(stream, tokens_);
}

const CToken* CTokenList::Next() const {
  // SetPosition stores whatever index it is given, so a negative one is caught here along with
  // those past the end.
  if (index_ < 0 || static_cast<std::size_t>(index_) >= tokens_.size()) {
    return nullptr;
  }
  return &tokens_[static_cast<std::size_t>(index_)];
}

int CTokenList::NextToken(std::string& text) {
  const CToken* token = Next();
  if (token == nullptr) {
    return kLexEnd;
  }
  text = token->text;
  ++index_;
  return token->kind;
}

int CTokenList::ReadKind(int kind, std::string& text) {
  const CToken* token = Next();
  if (token == nullptr) {
    return kLexEnd;
  }
  if (token->kind != kind) {
    return kLexMismatch;
  }
  text = token->text;
  ++index_;
  return kLexOk;
}

int CTokenList::ReadString(std::string& text) { return ReadKind(kTokenString, text); }
int CTokenList::ReadChar(std::string& text) { return ReadKind(kTokenChar, text); }
int CTokenList::ReadIdentifier(std::string& text) { return ReadKind(kTokenIdentifier, text); }
int CTokenList::ReadNumeral(std::string& text) { return ReadKind(kTokenNumeral, text); }
int CTokenList::ReadInteger(std::string& text) { return ReadKind(kTokenInteger, text); }
int CTokenList::ReadOperator(std::string& text) { return ReadKind(kTokenOperator, text); }

int CTokenList::PeekToken(std::string& text) {
  const CToken* token = Next();
  if (token == nullptr) {
    return kLexEnd;
  }
  text = token->text;
  return token->kind;
}

int CTokenList::ExpectOperator(std::string_view op) {
  const CToken* token = Next();
  if (token == nullptr) {
    return kLexEnd;
  }
  // The kind counts as well as the text: a string literal holding + does not pass for the operator
  // +.
  if (token->kind != kTokenOperator || token->text != op) {
    return kLexMismatch;
  }
  ++index_;
  return kLexOk;
}

int CTokenList::GetLine() {
  const CToken* token = Next();
  return token == nullptr ? -1 : token->line;
}

bool CTokenList::IsEnd() { return Next() == nullptr; }

void CTokenList::SkipToken() {
  // Past the end every reader returns kLexEnd, so the index may run on; it only must not wrap.
  if (index_ < std::numeric_limits<int>::max()) {
    ++index_;
  }
}

// The index travels in the second word: at token 5 the result is {0, 5}, and SetPosition reads
// only that word.
TokenPosition CTokenList::GetPosition() { return {0, index_}; }

void CTokenList::SetPosition(const TokenPosition& position) { index_ = position.line; }
