/*
 * Provides the shared steps for reading definition files: loading the text from a pack, resolving
 * paths against a base folder and looping over records. ReadDefinitionFile handles directives
 * itself and leaves each record to the caller's handler, which works on the same tokenizer, so
 * both advance one common position.
 */
#include "15-game/data/readers/DefinitionReader.h"

#include <cstdint>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/CValueReader.h"
#include "15-game/data/readers/GameDataErrors.h"

// The caller must have consumed the "#" already.
std::string ReadBasePathDirective(CTokenizer& tokens, const std::string& fileFolder, int fileId) {
  std::string word;
  if (tokens.ReadIdentifier(word) != kLexOk || word != "base_path") {
    RaiseSintaxError(fileId, 31);
  }
  std::string folder;
  if (tokens.ReadString(folder) != kLexOk) {
    RaiseSintaxError(fileId, 35);
  }
  return CombinePath(fileFolder, folder);
}

std::string GetFileFolder(const CPath& path) { return path.GetDirectory() + "\\"; }

CPath MakeCheckedPath(const std::string& baseFolder, const std::string& text) {
  return MakeCheckedPath(baseFolder, text, kDefinitionFileId, 48);
}

CPath MakeCheckedPath(const std::string& baseFolder, const std::string& text, int fileId, int line) {
  CPath path(CombinePath(baseFolder, text));
  const int result = FindPackedFile(path);
  if (result != 0) {
    // The added bit sets a failed pack lookup apart from a failed read, which LoadDefinitionText
    // reports unmarked: a result of 2 becomes 0x40000002.
    RaiseLoadError(fileId, line, static_cast<std::uint32_t>(result) | 0x40000000u);
  }
  return path;
}

std::string LoadDefinitionText(const CPath& path, int fileId, int line) {
  CFile file;
  const int result = file.Load(path, false);
  if (result != 0) {
    RaiseLoadError(fileId, line, static_cast<std::uint32_t>(result));
  }
  // Copied with its explicit size, since the content belongs to the local file object and need not
  // end in a zero byte.
  return std::string(reinterpret_cast<const char*>(file.GetContent()), file.GetSize());
}

void ReadDefinitionFile(const CPath& path, const DefinitionRecordHandler& handler) {
  const std::string fileFolder = GetFileFolder(path);
  CValueReader reader(LoadDefinitionText(path, kDefinitionFileId, 66));
  std::string baseFolder = fileFolder;
  reader.SetBaseFolder(baseFolder);
  CTokenizer& tokens = reader.GetTokens();
  try {
    while (!tokens.IsEnd()) {
      std::string token;
      // Only peeked, so that the handler still finds the first token of its record.
      const int kind = tokens.PeekToken(token);
      if (IsLexError(kind)) {
        RaiseSintaxError(kDefinitionFileId, 76);
      }
      if (kind == kTokenOperator && token == "#") {
        tokens.SkipToken();
        baseFolder = ReadBasePathDirective(tokens, fileFolder, kDefinitionFileId);
        // The reader holds its own base folder, which must change together with the one passed to
        // the handler.
        reader.SetBaseFolder(baseFolder);
        continue;
      }
      // Taken after any directive, so the comparison below measures the handler's progress alone.
      const TokenPosition before = tokens.GetPosition();
      handler(reader, baseFolder);
      const TokenPosition after = tokens.GetPosition();
      // A record that reads nothing would be offered the same token for ever.
      if (after.position == before.position && after.line == before.line) {
        RaiseSintaxError(kDefinitionFileId, 91);
      }
    }
  } catch (const CException&) {
    RaiseScriptError(kDefinitionFileId, 95);
  }
}
