/*
 * Loads the game's data in the order its parts depend on each other: file paths, variable
 * declarations, saved-data resets, voices, definition tables, then the game rules if there are
 * any. The database owns the tables, while the rules and the two reset targets are optional and
 * reached through pointers. Reset empties the data but keeps the rules attached.
 */
#include "15-game/data/CGameDatabase.h"

#include <array>
#include <string>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/ScriptLexer.h"
#include "15-game/data/DeclarationParser.h"
#include "15-game/data/GameRulesTables.h"
#include "15-game/data/readers/DefinitionReader.h"
#include "15-game/data/readers/GameDataErrors.h"

CGameDatabase::CGameDatabase() = default;

CGameDatabase::~CGameDatabase() {
  // The rules belong to the story layer and may be gone already at exit (destroyed before the database's row);
  // they need no clearing then.
  gameRules_ = nullptr;
  Reset();
}

// The variable declarations aren't cleared here; LoadVariableDecls empties them itself before
// reading.
void CGameDatabase::Reset() {
  classRegistry_ = nullptr;
  filePaths_.Clear();
  tables_.Clear();
  voices_.Clear();
  gallery_.Clear();
  if (gameRules_ != nullptr) {
    gameRules_->Clear();
  }
}

void CGameDatabase::Load(CVariableScope* nameScope, CFunctionScope* functionCall, IShareDataReset* shareData,
                         IPlayDataReset* playData) {
  filePaths_.Load(CPath("VPSystem/FilePath.txt"));
  LoadVariableDecls(GetPath(CFilePathList::kData));
  // Runs after the declarations are read, since the targets get this database to reset from.
  // Shared data goes first because the play data's reset is handed it, possibly as null.
  if (shareData != nullptr) {
    shareData->ResetFrom(*this);
  }
  if (playData != nullptr) {
    playData->ResetFrom(*this, shareData);
  }
  voices_.Load(GetPath(CFilePathList::kVoice));

  // Styles and voices first: characters refer to both.
  tables_.Clear();
  // Points at a member of this same object, so the pointer stays good across loads.
  tables_.SetVoiceTable(&voices_);
  tables_.LoadStyles(GetPath(CFilePathList::kStyle));
  tables_.LoadSE(GetPath(CFilePathList::kResourceSE));
  tables_.LoadBGM(GetPath(CFilePathList::kResourceBGM));
  tables_.LoadCharacters(GetPath(CFilePathList::kChar));
  tables_.LoadMessageBacks(GetPath(CFilePathList::kWindow));
  tables_.LoadStories(GetPath(CFilePathList::kEpisode));

  if (gameRules_ != nullptr) {
    // The compile scopes are set before any rules file is read.
    gameRules_->SetCompileContext(nameScope, functionCall);
    gameRules_->Clear();
    gameRules_->ReadCharacterFile(GetPath(CFilePathList::kGameChar));
    gameRules_->ReadFavorFile(GetPath(CFilePathList::kGameFavor));
    gameRules_->ReadMapFile(GetPath(CFilePathList::kGameMap));
  }
}

void CGameDatabase::LoadVariableDecls(const CPath& path) {
  // Emptied before the text is loaded, so a failed load leaves no declarations from the previous
  // one.
  shareDecls_.Clear();
  playDecls_.Clear();
  tempDecls_.Clear();
  const std::string text = LoadDefinitionText(path, kDefinitionFileId, 72);
  // Each entry ties a scope word to the list its declarations go into.
  const std::array<CDeclarationScope, 3> scopes = {
      {{"share", &shareDecls_, 230}, {"play", &playDecls_, 231}, {"temp", &tempDecls_, 232}}};
  static constexpr CDeclarationRules kRules{
      kDefinitionFileId, 600, 201, 203, 205, 208, 211, 214, 218, 221, 224, 225, 227, 234};
  try {
    CScriptLexer lexer(text, true);
    ParseDeclarations(lexer, scopes, kRules);
  } catch (const CException&) {
    RaiseScriptError(kDefinitionFileId, 82);
  }
}

namespace {

constinit CGlobalSlot<CGameDatabase> gGameDatabase;

}  // namespace

constinit const CGlobalInit kGameDatabaseGlobal = GlobalSlotInit<gGameDatabase>("CGameDatabase");

CGameDatabase& GetGameDatabase() { return gGameDatabase.Get(); }
