/*
 * Keeps one path for each fixed key and fills them from a text of key and value pairs. Load
 * resolves each value against the current base folder and stores it at the key's enum position.
 * Clear has to run before another load, because a path that is already filled counts as a
 * duplicate.
 */
#include "15-game/data/readers/CFilePathList.h"

#include <string>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/SjisString.h"
#include "15-game/data/readers/DefinitionReader.h"
#include "15-game/data/readers/GameDataErrors.h"

namespace {

// Indexed by the Key value, so the order here must match the enum; a name moved on one side only
// would send paths to the wrong key.
constexpr std::array<std::string_view, CFilePathList::kKeyCount> kKeyNames = {
    "ResourceBack", "ResourceChar", "ResourceSprite", "ResourceFace", "ResourceBGM", "ResourceSE",      "Data",
    "Voice",        "Char",         "Style",          "Window",       "Episode",     "GalleryGraphics", "GalleryMusic",
    "GalleryScene", "GameChar",     "GameFavor",      "GameMap",      "GameEvent",   "GameInterrupt",
};

}  // namespace

std::string_view CFilePathList::GetKeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

CFilePathList::Key CFilePathList::FindKey(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) {
      return static_cast<Key>(i);
    }
  }
  // The count is never a valid index, so it serves as the "not found" answer that Load tests for.
  return kKeyCount;
}

void CFilePathList::Load(const CPath& path) {
  const std::string text = LoadDefinitionText(path, kFilePathListFileId, 41);
  const std::string fileFolder = GetFileFolder(path);
  std::string baseFolder = fileFolder;
  CScriptLexer lexer(text, true);
  try {
    while (!lexer.IsEnd()) {
      std::string key;
      const int kind = lexer.PeekToken(key);
      if (kind == kTokenOperator && key == "#") {
        lexer.SkipToken();
        // The new folder applies to the entries after the directive. The list file's own folder is
        // passed in, not the current base, so a second directive does not build on the first.
        baseFolder = ReadBasePathDirective(lexer, fileFolder, kFilePathListFileId);
        continue;
      }
      std::string value;
      if (lexer.ReadString(key) != kLexOk) {
        RaiseSintaxError(kFilePathListFileId, 57);
      }
      if (lexer.ExpectOperator(",") != kLexOk) {
        RaiseSintaxError(kFilePathListFileId, 60);
      }
      if (lexer.ReadString(value) != kLexOk) {
        RaiseSintaxError(kFilePathListFileId, 63);
      }
      // The key can stand inside its own value: key "Voice" with value "def/[ID].txt" becomes
      // "def/Voice.txt".
      ReplaceAll(value, "[ID]", key);
      const Key found = FindKey(key);
      if (found == kKeyCount) {
        RaiseSintaxError(kFilePathListFileId, 68);
      }
      CPath& member = paths_[static_cast<std::size_t>(found)];
      if (!member.GetText().empty()) {
        RaiseSintaxError(kFilePathListFileId, 72);
      }
      member = MakeCheckedPath(baseFolder, value);
    }
  } catch (const CException&) {
    RaiseScriptError(kFilePathListFileId, 77);
  }
}

void CFilePathList::Clear() { paths_.fill(CPath()); }
