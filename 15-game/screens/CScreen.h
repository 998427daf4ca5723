#pragma once

#include <cstdint>
#include <memory>

#include "02-base/startup/CGlobalInit.h"
#include "13-stage/CStateStage.h"
#include "15-game/screens/CDecorNameSets.h"
#include "15-game/screens/IScreenOwner.h"

class CScriptStruct;

// The base of every system screen: a state stage that speaks the game's script dialect (the screens' compiler, the
// game functions before the engine's, the play, share and temporary variables before the engine's share
// variables), keeps the names of the decor the adventure layer made on it in step with the node tree, and reports
// the images and sounds it uses to the shared progress data. The first screen of the process loads the game-level
// files; whenever the last live screen goes they are written back.
class CScreen : public CStateStage, public IScreenOwner {
 public:
  // The screens' scene kind (GetSceneKind).
  static constexpr int kKindScreen = 12;
  // The language level of the screens' scripts.
  static constexpr int kLanguageLevel = 600;

  // Loads the game-level files when this is the first screen of the process; a failure leaves as an exception,
  // counts no screen and is not tried again.
  CScreen(CPath scriptPath, CScriptCommand startCommand);
  // The last live screen writes the game-level files.
  ~CScreen() override;
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;

  // Writes "VPShare.dat", "VPPass.dat", "VPConfig.ini" and "VPKeyMap.dat" to the user-data folder, each whatever
  // became of the others; a failure shows one save-error box naming the file.
  static void SaveGameData();

  // ---- Scene. ----
  // The "System" and "Game" voice groups exist, the state machine starts over, the stage activates.
  void Attach(CSceneManager& manager) override;
  // Empties the decor names and ends the stage; a second call (the scene manager ended the screen, then its owner
  // does) does nothing.
  void End() override;
  // "AttachShareDecor" and the four decor announcements; other events do nothing.
  void OnEvent(const CScriptCommand& event) override;
  int GetSceneKind() const override { return kKindScreen; }
  std::int32_t OnEnterState(std::int32_t state) override { return state; }
  void OnLeaveState(std::int32_t) override {}

  // ---- Scripts: the screens' dialect and level, and modules shared between screens. ----
  int GetLanguageLevel() const override;
  std::unique_ptr<IScriptCompiler> MakeScriptCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                      IScriptModuleHost* host, int level) override;
  void LoadModule(const CPath& modulePath) override;
  void RaiseEvent(const CScriptValue& value) override;
  // A script's "System" order is an event of the screen, as its buttons and nodes raise them.
  void SystemCommand(const CScriptCommand& order) override { OnEvent(order); }
  // The adventure layer's scene-element and sound statements run here, with the screen and its root node.
  bool TryHandleAction(CAction& action) override;

  // ---- Bookkeeping of the node tree and of what the screen uses. ----
  void NotifyImagePath(const CPath& path) override;
  void UnregisterNode(CNodeBase* node) override;
  void NodeRenamed(CNodeBase* node, const std::string& oldPath) override;
  void OnSoundUsed(const CPath& path) override;

  // ---- Names: the game functions before the engine's; the game's variables before the engine's share ones. ----
  bool HasFunctionOuter(const CQualifiedName& name) override;
  CScriptType GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) override;
  void CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) override;
  CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name) override;

  // Stops the screen's script: its threads and call stack go, its wait ends; the module stays loaded for the
  // labels the screen runs next.
  void StopScript();
  // Whether the node under the cursor lies below the node at the path (or is that node, when it counts): a click
  // outside a confirmation dialog answers it No, a click on the dialog is left to its buttons.
  bool IsHitUnder(const std::string& path, bool nodeItselfCounts);

  CScreen& GetScreen() override { return *this; }
  const CDecorNameSets& GetDecorNames() const { return names_; }
  // The adventure view's instant scene changes enter their nodes here directly.
  CDecorNameSets& GetDecorNames() { return names_; }

  // Screens constructed and not yet destroyed.
  static int GetLiveCount();
  // Tests: the next screen constructed loads the game-level files again.
  static void ResetGameDataForTest();

 private:
  static void LoadGameData(CScreen& context);

  CDecorNameSets names_;
  bool ended_ = false;
};

// The values of the variables declared with the scope "temp", set from their initial values when the game-level
// files load.
CScriptStruct& GetTempVariables();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kScreenStructGlobal;
// The game's variable of a plain name as the screens' scripts see it beyond their own: the live play's, then the
// shared progress's, then the temp variables; null when none has it.
CScriptTypedValue* FindGameVariable(const CQualifiedName& name);
