#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "02-base/text/ScriptLexer.h"
#include "02-base/text/Token.h"

class CBinaryStream;

// TOKENSET files: a script's tokens, so that it can ship pre-tokenised. Little-endian: the magic "TOKENSET"
// (8 letters, no terminator), the version (int32, 100), the record count (int32, read as unsigned), then per
// record the line (int32), the kind (one byte) and the text (Shift-JIS bytes and a terminating zero byte).
// Bytes after the last record are ignored.
inline constexpr std::string_view kTokenSetMagic = "TOKENSET";
inline constexpr std::int32_t kTokenSetVersion = 100;

// Results of ReadTokenSet and CTokenList::Load.
inline constexpr int kTokenSetOk = 0;
inline constexpr int kTokenSetUnreadable = 1;
inline constexpr int kTokenSetBadMagic = 2;
inline constexpr int kTokenSetBadVersion = 3;

// Reads a TOKENSET image from a read-mode stream into tokens: kTokenSetOk, kTokenSetBadMagic or
// kTokenSetBadVersion. Data that ends early (inside the header or a record) throws the stream's read error,
// CException_IO naming the stream's file. Kinds and texts are taken as they stand.
int ReadTokenSet(CBinaryStream& stream, std::vector<CToken>& tokens);

// Appends the TOKENSET image of tokens to a write-mode stream. A text is stored up to its first zero byte, so a
// text holding one does not come back whole (see FindUnstorableToken).
void WriteTokenSet(CBinaryStream& stream, const std::vector<CToken>& tokens);

// Index of the first token whose text holds a zero byte, which the format cannot store; -1 when there is none.
int FindUnstorableToken(const std::vector<CToken>& tokens);

// Every token of a script as a TOKENSET file holds it, each with the line it was read on. Returns the code that
// ended the scan: kLexEnd when the whole text was read, else the lexical error (the tokens before it are kept).
int CollectTokens(CScriptLexer& lexer, std::vector<CToken>& tokens);
