#pragma once

#include "02-base/startup/CGlobalInit.h"
#include "05-script/CScriptStruct.h"
#include "15-game/data/CDefinitionTables.h"
#include "15-game/data/CGalleryTable.h"
#include "15-game/data/readers/CFilePathList.h"
#include "15-game/data/readers/CVoiceTable.h"

class CClassRegistry;
class CFunctionScope;
class CGameDatabase;
class CVariableScope;
class IGameRulesTables;

// What the load asks of the shared progress data and of the play data (the save data, built beside this): to
// take their variables' initial values from the declarations just read.
class IShareDataReset {
 public:
  virtual ~IShareDataReset() = default;
  virtual void ResetFrom(const CGameDatabase& database) = 0;
};

class IPlayDataReset {
 public:
  virtual ~IPlayDataReset() = default;
  virtual void ResetFrom(const CGameDatabase& database, IShareDataReset* shareData) = 0;
};

// Everything the game reads from its definition files: the file-path list "VPSystem/FilePath.txt", the declared
// share, play and temp variables, the voice groups and units, the six definition tables, the gallery table and
// the game-rule tables. One object for the whole run: the first screen resets and loads it; the adventure layer,
// the story flow, the screens and the game script functions read it.
class CGameDatabase {
 public:
  CGameDatabase();
  virtual ~CGameDatabase();
  CGameDatabase(const CGameDatabase&) = delete;
  CGameDatabase& operator=(const CGameDatabase&) = delete;

  // Forgets the class registry and empties the paths, tables, voices, gallery and game rules. The declarations
  // and the compile context stay.
  void Reset();
  // Reads every definition file, in the order later files need the earlier ones. Every failure ends in a
  // terminating box. The caller resets first.
  void Load(CVariableScope* nameScope, CFunctionScope* functionCall, IShareDataReset* shareData,
            IPlayDataReset* playData);
  // Empties the three declaration sets and reads the declarations file into them.
  void LoadVariableDecls(const CPath& path);

  // The game-rule tables of the story-flow layer, read last by Load (none: nothing is read); not owned.
  void SetGameRules(IGameRulesTables* rules) { gameRules_ = rules; }
  IGameRulesTables* GetGameRules() const { return gameRules_; }

  void SetClassRegistry(CClassRegistry* registry) { classRegistry_ = registry; }
  CClassRegistry* GetClassRegistry() const { return classRegistry_; }
  void SetCompileContext(CVariableScope* nameScope, CFunctionScope* functionCall) {
    nameScope_ = nameScope;
    functionCall_ = functionCall;
  }

  const CPath& GetPath(CFilePathList::Key key) const { return filePaths_.Get(key); }
  const CScriptStruct& GetShareDecls() const { return shareDecls_; }
  const CScriptStruct& GetPlayDecls() const { return playDecls_; }
  const CScriptStruct& GetTempDecls() const { return tempDecls_; }
  const CDefinitionTables& GetTables() const { return tables_; }
  const CVoiceTable& GetVoiceTable() const { return voices_; }
  const CGalleryTable& GetGallery() const { return gallery_; }

 private:
  CClassRegistry* classRegistry_ = nullptr;
  CVariableScope* nameScope_ = nullptr;
  CFunctionScope* functionCall_ = nullptr;
  CFilePathList filePaths_;
  CScriptStruct shareDecls_;
  CScriptStruct playDecls_;
  CScriptStruct tempDecls_;
  CDefinitionTables tables_;
  CVoiceTable voices_;
  CGalleryTable gallery_;
  IGameRulesTables* gameRules_ = nullptr;
};

// The program's game database.
CGameDatabase& GetGameDatabase();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kGameDatabaseGlobal;
