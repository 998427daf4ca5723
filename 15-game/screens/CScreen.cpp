/*
 * Loads the game-level data with the first screen, writes it back when the last one goes, and puts
 * the game's own functions and variables in front of the engine's for scripts. The constructor and
 * destructor keep a process-wide count of screens. LoadGameData fills shared objects (database,
 * class registry, key map, already-read data, shared progress, play) that the other methods reach
 * through global getters. Name lookups try the game's tables first and fall through to
 * CStateStage. Decor names enter through OnEvent and follow the node tree through UnregisterNode
 * and NodeRenamed until End clears them.
 */
#include "15-game/screens/CScreen.h"

#include <string_view>

#include "01-platform/CodePage.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/Folders.h"
#include "02-base/misc/NamePath.h"
#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalSlot.h"
#include "05-script/CScriptStruct.h"
#include "07-app/Application.h"
#include "07-app/DisplayLossSaver.h"
#include "07-app/ShellBox.h"
#include "07-app/Window.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "07-app/userdata/UserDataFolder.h"
#include "09-scene/node/CNodeBase.h"
#include "13-stage/CSceneManager.h"
#include "14-compiler/CScriptCompiler.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/PassData.h"
#include "15-game/screens/CAdvElementAction.h"
#include "15-game/screens/CGameCallEnvironment.h"
#include "15-game/screens/GameFunctionTable.h"
#include "15-game/screens/ScreenCompiler.h"
#include "15-game/screens/ScreenErrors.h"

namespace {

constexpr int kEventNameLine = 560;
constexpr int kSaveShareLine = 832;
constexpr int kSavePassLine = 835;
constexpr int kSaveConfigLine = 838;
constexpr int kSaveKeyMapLine = 841;

// Raised as the last step of the constructor and lowered in the destructor, so a constructor that
// throws leaves it unchanged.
int gLiveScreens = 0;
// Stays set after the last screen goes, so a screen built later uses the data still in memory
// instead of reading the files again.
bool gGameDataLoaded = false;

struct CGameDataPaths {
  CPath keyMap;
  CPath pass;
  CPath share;
  CPath config;
};

// The file names are appended directly to the folder text, which therefore has to end with a
// separator.
CGameDataPaths GameDataPaths() {
  const std::string folder = GetGameDataFolder();
  return {CPath(folder + "VPKeyMap.dat"), CPath(folder + "VPPass.dat"), CPath(folder + "VPShare.dat"),
          CPath(folder + "VPConfig.ini")};
}

// A file that exists but does not read asks whether to start it afresh; No ends the program. Told to end while it
// asks, the program ends as by No: the player's file stays as it is, not replaced by a fresh one at the end.
template <typename Read, typename Reinitialise>
void ReadUserFile(const CPath& path, std::string_view utf8Text, Read read, Reinitialise reinitialise) {
  // A read result of 0 means success. A missing file is no error and asks nothing: the data simply
  // stays as it was before the call.
  if (!IsFile(path) || read(path) == 0) {
    return;
  }
  CWindow* window = GetCurrentWindow();
  const int answer =
      ShowShellBox(window != nullptr ? window->GetHWND() : nullptr, platform::Utf8ToCp932(std::string(utf8Text)),
                   platform::Utf8ToCp932("エラー"), platform::MB_YESNO | platform::MB_ICONERROR, platform::IDNO);
  if (answer != platform::IDYES) {
    // Leaves through LoadGameData and the CScreen constructor. That screen is never counted and
    // the body of ~CScreen does not run for it, so no write-back replaces the file the player
    // chose to keep.
    throw CException_Abort();
  }
  reinitialise();
}

constexpr std::string_view kKeyMapPrompt =
    "キーマップデータファイルを開けません\nファイルが壊れているか、バージョンが異なります\n"
    "キーマップデータを初期化して処理を続行しますか？\n処理を続けた場合、現在のキーボードの操作設定情報は失われます";
constexpr std::string_view kPassPrompt =
    "既読データファイルを開けません\nファイルが壊れているか、バージョンが異なります\n"
    "既読データを初期化して処理を続行しますか？\n処理を続けた場合、現在の既読判定情報は失われます";
constexpr std::string_view kSharePrompt =
    "シェアデータファイルを開けません\nファイルが壊れているか、バージョンが異なります\n"
    "シェアデータを初期化して処理を続行しますか？\n処理を続けた場合、現在のシェア情報は失われます";

void LoadClassFile(CClassRegistry& registry, const CGameDatabase& database, CFilePathList::Key key,
                   CClassRegistry::FileKind kind, const CClassCompileContext& context) {
  const CPath& path = database.GetPath(key);
  // A game without classes of a kind names no file for it.
  if (!path.GetText().empty()) {
    registry.Load(path, kind, &context);
  }
}

}  // namespace

namespace {

constinit CGlobalSlot<CScriptStruct> gScreenVariables;

}  // namespace

constinit const CGlobalInit kScreenStructGlobal =
    GlobalSlotInit<gScreenVariables>("CScriptStruct of the system screens");

CScriptStruct& GetTempVariables() { return gScreenVariables.Get(); }

CScreen::CScreen(CPath scriptPath, CScriptCommand startCommand)
    : CStateStage(std::move(scriptPath), std::move(startCommand)) {
  if (gLiveScreens == 0 && !gGameDataLoaded) {
    // Set before the call: if it were set afterwards, the next screen would repeat a load that had
    // thrown.
    gGameDataLoaded = true;
    LoadGameData(*this);
    // The game-level files the last screen's end writes, while a screen holds them.
    static const CDisplayLossSaver kGameDataSaver([] {
      // The saver is static and outlives the screens. At a count of 0 either the first load has
      // not finished, and half-filled data must not reach the files, or the last destructor has
      // taken over the writing.
      if (gLiveScreens > 0) {
        SaveGameData();
      }
    });
  }
  ++gLiveScreens;
}

CScreen::~CScreen() {
  // Lowered before the write, so the display-loss saver already sees 0 and does not start a second
  // save during this one. With two screens live, the first destructor takes the count to 1 and
  // writes nothing; the second takes it to 0 and writes.
  if (--gLiveScreens == 0) {
    // A destructor cannot pass the end of the run on; the boxes have been shown by then.
    try {
      SaveGameData();
    } catch (const CException&) {
    }
  }
}

int CScreen::GetLiveCount() { return gLiveScreens; }

void CScreen::ResetGameDataForTest() { gGameDataLoaded = false; }

// Runs inside the CScreen constructor, so virtual calls on the context reach CScreen's versions
// and not a derived screen's. Later steps use what earlier ones filled: the database comes first,
// then the configuration and classes that take data from it, then the user files, and last the
// play, which is given both database and shared progress.
void CScreen::LoadGameData(CScreen& context) {
  const CGameDataPaths paths = GameDataPaths();
  RegisterGameFunctions();

  CGameDatabase& database = GetGameDatabase();
  CVariableScope* nameScope = &context;
  CFunctionScope* functionCall = &context;
  database.Reset();
  database.Load(nameScope, functionCall, &GetShareData(), &GetPlayData());
  // Has to follow the database load, because it is handed the database's voice table.
  ReadGameConfig(paths.config, &database.GetVoiceTable());
  // Replaces the values as a whole, so nothing from an earlier load survives in the temp
  // variables.
  GetTempVariables() = database.GetTempDecls();

  CClassRegistry& registry = GetClassRegistry();
  registry.Clear();
  const CClassCompileContext compile{nameScope, functionCall};
  LoadClassFile(registry, database, CFilePathList::kResourceBack, CClassRegistry::kBackFile, compile);
  registry.ClearGroupsA();
  LoadClassFile(registry, database, CFilePathList::kResourceChar, CClassRegistry::kCharFile, compile);
  registry.ClearGroupsB();
  LoadClassFile(registry, database, CFilePathList::kResourceFace, CClassRegistry::kFaceFile, compile);
  registry.ClearSpriteClasses();
  LoadClassFile(registry, database, CFilePathList::kResourceSprite, CClassRegistry::kSpriteFile, compile);
  database.SetClassRegistry(&registry);
  database.SetCompileContext(nameScope, functionCall);

  ReadUserFile(
      paths.keyMap, kKeyMapPrompt, [](const CPath& path) { return ReadKeyMap(path, GetKeyMap()); },
      [] { GetKeyMap().Reset(); });
  ReadUserFile(
      paths.pass, kPassPrompt, [](const CPath& path) { return GetPassData().Read(path); },
      [] { GetPassData().Clear(); });
  // Unlike the two resets above, this one needs the database, which is why the lambda captures it.
  ReadUserFile(
      paths.share, kSharePrompt, [](const CPath& path) { return GetShareData().Read(path); },
      [&database] { GetShareData().Reset(&database); });

  GetPlayData().Reset(&database, &GetShareData());
  // Comes after the file has been read or reset; made earlier, the change would be lost to either.
  GetShareData().AddStartUp();
}

void CScreen::SaveGameData() {
  const CGameDataPaths paths = GameDataPaths();
  SaveUserFile(paths.share, kSaveShareLine, [](const CPath& path) { return GetShareData().Write(path); });
  SaveUserFile(paths.pass, kSavePassLine, [](const CPath& path) { return GetPassData().Write(path); });
  SaveUserFile(paths.config, kSaveConfigLine, [](const CPath& path) { return WriteGameConfig(path); });
  SaveUserFile(paths.keyMap, kSaveKeyMapLine, [](const CPath& path) { return WriteKeyMap(path, GetKeyMap()); });
}

// ---- Scene. ----

void CScreen::Attach(CSceneManager& manager) {
  // The groups are made before the base attaches, so they exist once the stage starts. They are
  // looked up first because the voice group may already hold them from an earlier screen.
  if (CSoundManager* sound = manager.GetSoundManager()) {
    if (CSoundGroup* voice = sound->GetVoiceGroup()) {
      for (const char* name : {"System", "Game"}) {
        if (voice->FindChildGroup(name) == nullptr) {
          // Type code 0 takes the parent's.
          voice->CreateChildGroup(name, false, 0, 1.0);
        }
      }
    }
  }
  // Lets a screen that was ended and is attached again run End once more.
  ended_ = false;
  CStateStage::Attach(manager);
}

void CScreen::End() {
  if (ended_) {
    return;
  }
  // Set before the work, so a call that comes back here while the stage is ending returns at once.
  ended_ = true;
  names_.Clear();
  CStateStage::End();
}

void CScreen::OnEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (name == "AttachShareDecor") {
    // Finished decor is collected from the topmost suspended scene, the one this screen covers.
    // Without a manager, without such a scene, or when it is no stage, the event is still used up
    // and changes nothing.
    CSceneManager* manager = GetOwner();
    CScene* below = manager != nullptr ? manager->GetTopSuspended() : nullptr;
    if (below != nullptr && below->IsStage()) {
      if (auto* stage = dynamic_cast<CStage*>(below)) {
        stage->CollectFinishedDecor(*this);
      }
    }
    return;
  }
  static constexpr std::pair<std::string_view, CDecorNameSets::Kind> kAnnouncements[] = {
      {"AddBack", CDecorNameSets::kBack},
      {"AddChar", CDecorNameSets::kChar},
      {"AddSprite", CDecorNameSets::kSprite},
      {"AddFace", CDecorNameSets::kFace},
  };
  for (const auto& [event_name, kind] : kAnnouncements) {
    if (name == event_name) {
      const CScriptArg* path = event.FindArg("name");
      // The name must be present and a string, since it becomes the key in the set; anything else
      // stops with an internal error instead of entering a wrong name.
      if (path == nullptr || path->GetType().GetKind() != kKindString) {
        RaiseInternalError(kScreenFileId, kEventNameLine);
      }
      names_.Insert(kind, path->GetValue().GetString());
      return;
    }
  }
}

// ---- Scripts. ----

int CScreen::GetLanguageLevel() const { return kLanguageLevel; }

std::unique_ptr<IScriptCompiler> CScreen::MakeScriptCompiler(CVariableScope* outerVariables,
                                                             CFunctionScope* outerFunctions, IScriptModuleHost* host,
                                                             int level) {
  return MakeScreenCompiler(outerVariables, outerFunctions, host, level);
}

// The threads are deleted first, so none of them goes on beside the label the caller runs next.
void CScreen::StopScript() {
  GetThreadList()->DeleteNodeList();
  // Running the script without a label empties the call stack and ends the wait.
  RunScript(GetScriptPath(), CScriptCommand());
}

// A hit deeper than the path passes either way. A hit on the path itself passes the first test
// too, so the second one lets it through only when nodeItselfCounts is true.
bool CScreen::IsHitUnder(const std::string& path, bool nodeItselfCounts) {
  const std::string hit = GetHitPath();
  return IsPathUnder(path, hit) && (nodeItselfCounts || hit != path);
}

// The last argument asks for the modules shared between screens; CScriptScreen passes false there.
void CScreen::LoadModule(const CPath& modulePath) { LoadScript(*this, modulePath, false, true); }

// False leaves the action to the caller. That covers other categories, an action of this category
// with another type, and a screen that has no root node.
bool CScreen::TryHandleAction(CAction& action) {
  if (action.GetCategory() != kActionCategoryAdvElement) {
    return false;
  }
  auto* statement = dynamic_cast<CAdvElementAction*>(&action);
  CNodeBase* root = GetRootNode();
  if (statement == nullptr || root == nullptr) {
    return false;
  }
  statement->Execute(*this, *root);
  return true;
}

// A value that holds no command is ignored. OnEvent is virtual, so a derived screen sees the event
// before the handling here.
void CScreen::RaiseEvent(const CScriptValue& value) {
  if (const CScriptCommand* command = value.GetCommand()) {
    OnEvent(*command);
  }
}

// ---- Bookkeeping. ----

void CScreen::NotifyImagePath(const CPath& path) { GetShareData().MarkImageUsed(path); }

// The path is the key of the entry, so this has to be called while the node still has the path it
// was entered under.
void CScreen::UnregisterNode(CNodeBase* node) {
  if (node != nullptr) {
    names_.Erase(node->GetPath());
  }
}

// By now the node reports its new path, so the old one has to be passed in to find the entry.
void CScreen::NodeRenamed(CNodeBase* node, const std::string& oldPath) {
  if (node != nullptr) {
    names_.Rename(oldPath, node->GetPath());
  }
}

void CScreen::OnSoundUsed(const CPath& path) { GetShareData().MarkSoundUsed(path); }

// ---- Names. ----

bool CScreen::HasFunctionOuter(const CQualifiedName& name) {
  // Only plain names can be game functions; a qualified name goes straight to the engine. The
  // three methods below use the same test, and they must agree: otherwise a call could be checked
  // against one function's signature and run another.
  return (name.IsPlain() && FindGameFunction(name.name) != nullptr) || CStateStage::HasFunctionOuter(name);
}

CScriptType CScreen::GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) {
  if (const CScriptFunction* function = name.IsPlain() ? FindGameFunction(name.name) : nullptr) {
    return function->Signature(argTypes);
  }
  return CStateStage::GetFunctionTypeOuter(name, argTypes);
}

bool CScreen::HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) {
  if (const CScriptFunction* function = name.IsPlain() ? FindGameFunction(name.name) : nullptr) {
    sideEffects = function->HasSideEffects();
    return true;
  }
  return CStateStage::HasSideEffectsOuter(name, sideEffects);
}

void CScreen::CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) {
  if (call.IsPlain() && FindGameFunction(call.name) != nullptr) {
    // Built for each call, with this screen's decor names and the node the call comes from, so a
    // game function works on the screen that called it.
    CGameCallEnvironment env(names_, contextNode);
    CallScriptFunction(GetGameFunctionTable(), result, env, call);
    return;
  }
  CStateStage::CallFunctionOuter(result, call, contextNode);
}

// The first scope that has the name wins: a name in both the play and the temp variables gives the
// play's, and the temp one stays hidden. The result points at the stored value itself, so writing
// through it changes the variable.
CScriptTypedValue* FindGameVariable(const CQualifiedName& name) {
  if (!name.IsPlain()) {
    return nullptr;
  }
  if (CScriptTypedValue* play = GetPlayData().GetCurrentVariables().values.FindMember(name.name)) {
    return play;
  }
  if (CScriptTypedValue* share = GetShareData().GetVariables().FindMember(name.name)) {
    return share;
  }
  return GetTempVariables().FindMember(name.name);
}

CScriptTypedValue* CScreen::ResolveVariableOuter(const CQualifiedName& name) {
  if (CScriptTypedValue* game = FindGameVariable(name)) {
    return game;
  }
  return CStateStage::ResolveVariableOuter(name);
}
