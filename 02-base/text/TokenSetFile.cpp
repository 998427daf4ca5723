#include "02-base/text/TokenSetFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "02-base/serial/CBinaryStream.h"

namespace {

// The smallest record: line, kind and the terminator of an empty text.
constexpr std::size_t kMinRecordSize = 4 + 1 + 1;

}  // namespace

int ReadTokenSet(CBinaryStream& stream, std::vector<CToken>& tokens) {
  char magic[8];
  stream.TransferBytes(magic, sizeof magic);
  if (std::memcmp(magic, kTokenSetMagic.data(), sizeof magic) != 0) {
    return kTokenSetBadMagic;
  }
  std::int32_t version = 0;
  stream.Transfer(version);
  if (version != kTokenSetVersion) {
    return kTokenSetBadVersion;
  }
  std::uint32_t count = 0;
  stream.Transfer(count);
  tokens.clear();
  // The count is not trusted for the reservation: a record takes at least kMinRecordSize bytes, and a count beyond
  // the data ends in the stream's read error.
  const std::size_t remaining = stream.GetData().size() - stream.GetReadPosition();
  tokens.reserve(std::min<std::size_t>(count, remaining / kMinRecordSize));
  for (std::uint32_t i = 0; i < count; ++i) {
    CToken token;
    stream.Transfer(token.line);
    stream.Transfer(token.kind);
    stream.TransferString(token.text);
    tokens.push_back(std::move(token));
  }
  return kTokenSetOk;
}

void WriteTokenSet(CBinaryStream& stream, const std::vector<CToken>& tokens) {
  stream.WriteBytes(kTokenSetMagic.data(), kTokenSetMagic.size());
  const std::int32_t version = kTokenSetVersion;
  stream.WriteBytes(&version, sizeof version);
  const auto count = static_cast<std::uint32_t>(tokens.size());
  stream.WriteBytes(&count, sizeof count);
  for (const CToken& token : tokens) {
    stream.WriteBytes(&token.line, sizeof token.line);
    stream.WriteBytes(&token.kind, sizeof token.kind);
    // Up to the first zero byte, and that byte as the terminator.
    stream.WriteBytes(token.text.c_str(), std::strlen(token.text.c_str()) + 1);
  }
}

int FindUnstorableToken(const std::vector<CToken>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].text.find('\0') != std::string::npos) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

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
