/*
 * Turns the text of a mesh map file into a CMeshMap. LoadMeshMap loads the file, runs a lexer over
 * its content and passes that to ParseMeshMap, which consumes the tokens strictly in order and
 * fills the offsets row by row. The first token that does not fit raises an error, so a map is
 * returned only when the whole text matched.
 */
#include "10-action/decor/CMeshMap.h"

#include <climits>
#include <string>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"

namespace {

constexpr int kMeshMapFileId = 20411;
constexpr int kLoadLine = 38;
constexpr int kScriptLine = 52;
constexpr int kHeaderLine = 71;
constexpr int kSizeLine = 83;
constexpr int kOpenLine = 89;
constexpr int kEntryLine = 104;
constexpr int kCloseLine = 118;
constexpr int kTrailingLine = 124;

void ExpectOperator(CTokenizer& tokens, const char* op, int line) {
  if (tokens.ExpectOperator(op) != kLexOk) {
    RaiseSintaxError(kMeshMapFileId, line);
  }
}

// An integer with an optional "-" before it.
std::int32_t ReadSignedInt(CTokenizer& tokens, int line) {
  std::string text;
  bool negative = false;
  // Only peeked, so a token other than the minus stays in place for the integer read below.
  if (tokens.PeekToken(text) == kTokenOperator && text == "-") {
    tokens.SkipToken();
    negative = true;
  }
  if (tokens.NextToken(text) != kTokenInteger) {
    RaiseSintaxError(kMeshMapFileId, line);
  }
  std::int64_t value = 0;
  // The limit is tested after each digit, so value stays small enough that the next multiplication
  // by ten cannot overflow 64 bits. The sign is applied last, which makes -2147483647 the lowest
  // number accepted.
  for (const char c : text) {
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) {
      RaiseSintaxError(kMeshMapFileId, line);
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

void ParseMeshMap(CTokenizer& tokens, CMeshMap& map) {
  std::string word;
  if (tokens.NextToken(word) != kTokenIdentifier || word != "map") {
    RaiseSintaxError(kMeshMapFileId, kHeaderLine);
  }
  map.columns = ReadSignedInt(tokens, kSizeLine);
  ExpectOperator(tokens, ",", kSizeLine);
  map.rows = ReadSignedInt(tokens, kSizeLine);
  if (map.columns < 2 || map.rows < 2) {
    RaiseSintaxError(kMeshMapFileId, kSizeLine);
  }
  ExpectOperator(tokens, "{", kOpenLine);
  map.offsets.clear();
  // The entries grow with the text read, so a grid the file only claims costs nothing.
  const std::int64_t count = std::int64_t{map.columns} * map.rows;
  // The header fixes the number of entries: "map 3 , 2" needs exactly six pairs. A missing pair
  // fails at the "(" check, a surplus one at the "}" check.
  for (std::int64_t i = 0; i < count; ++i) {
    CMeshMap::Offset offset;
    ExpectOperator(tokens, "(", kEntryLine);
    offset.x = ReadSignedInt(tokens, kEntryLine);
    ExpectOperator(tokens, ",", kEntryLine);
    offset.y = ReadSignedInt(tokens, kEntryLine);
    ExpectOperator(tokens, ")", kEntryLine);
    map.offsets.push_back(offset);
  }
  ExpectOperator(tokens, "}", kCloseLine);
  if (!tokens.IsEnd()) {
    RaiseSintaxError(kMeshMapFileId, kTrailingLine);
  }
}

CMeshMap LoadMeshMap(const CPath& path) {
  CFile file;
  const int result = file.Load(path, true);
  if (result != 0) {
    RaiseLoadError(kMeshMapFileId, kLoadLine, static_cast<std::uint32_t>(result));
  }
  CMeshMap map;
  try {
    const std::string text(reinterpret_cast<const char*>(file.GetContent()), file.GetSize());
    CScriptLexer lexer(text, true);
    ParseMeshMap(lexer, map);
  } catch (const CException_Abort&) {
    throw;
  } catch (...) {
    RaiseScriptError(kMeshMapFileId, kScriptLine);
  }
  return map;
}
