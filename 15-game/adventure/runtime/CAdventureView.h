#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "13-stage/CSubStage.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"

class CAdventureAction;
class CAdventureMode;
class CCompiledBlock;
class CGameScreen;

// The node that plays a compiled adventure script (the in-game screen's "Game" layer in message mode): a sub-stage
// of 800 x 600 that compiles the script into its own module set and runs its "Main" after the helper script's
// "Main". It executes a copy of every adventure action the page hands it, keeps a one-page work script in which
// actions put statements together at run time, answers the helper script's host calls and offers the scripts the
// adventure functions. The actions decide what happens with which nodes; the helper script owns the look.
class CAdventureView : public CSubStage, public IAdvCompileHost {
 public:
  static constexpr const char* kWorkScript = "@WorkScript";
  static constexpr const char* kWorkPage = "@WorkPage";
  // Source-file id of the adventure functions' and the view's faults.
  static constexpr int kFileId = 38138;
  // "SkipAllThread" gives up after this many 17 ms frames with threads still running.
  static constexpr int kSkipFrameLimit = 10000;
  static constexpr std::uint32_t kSkipFrameMs = 17;

  // A view at the place and depth for the adventure script; its command is "Main". The screen may be null (tools).
  CAdventureView(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CGameScreen* screen);
  ~CAdventureView() override;
  CAdventureView(const CAdventureView&) = delete;
  CAdventureView& operator=(const CAdventureView&) = delete;

  // ---- Node and sub-stage. ----
  // Registers the adventure functions, then starts the scripts as the sub-stage does (through StartScripts).
  void Reset() override;
  // Lets go of the current action and empties the effect tables first.
  void StopAllActions() override;
  // Steps the current action, then runs the frame.
  void Update(std::uint32_t ms) override;
  // The host state starts over before every start of the script.
  void OnBeforeRun() override { ResetHostState(); }
  // Starts through StartScripts, whatever the command: the adventure page always starts at "Main".
  void RunScript(const CPath& path, const CScriptCommand& command) override;
  // The next script of the same mode: the view starts anew, without its children and at the script's beginning.
  void RestartScript(const CPath& path, const CScriptCommand& command, bool clearChildren) override;

  // Resets the host state, loads the scripts, and pushes the adventure script's "Main" (moved to the start
  // label, when it names a place after the first statement) and then the helper script's "Main" on top.
  void StartScripts(const CPath& path, const CScriptCommand& command);
  // Compiles the adventure script into the module set unless it holds it already (then the tables of its compile
  // come back), and loads the helper script.
  void LoadAdventureScript(const CPath& path);
  // Current step -1, no text tail, no thread skipping, no current action, empty effect tables.
  void ResetHostState();

  // ---- What the actions use. ----
  // The work page, emptied, with a call of it pushed: it runs after the current statement. The caller fills it
  // and ends it with AppendReturn.
  CCompiledBlock& GetWorkPage();
  static void AppendReturn(CCompiledBlock& block);
  // Calls a label of the helper script at once: it runs up to its first wait before this returns.
  void CallHelperNow(const CScriptCommand& command);
  // The step that began: the play position and its back-log count follow, and the mode may end a replay.
  void SetStepPosition(std::int32_t step);
  void SetTextTail(CNodeBase* node, std::int32_t count, bool voicePlayed, bool voiceLonger);
  CGameScreen* GetScreen() const { return screen_; }
  // The screen's adventure mode, or null.
  CAdventureMode* GetMode() const;
  // The mode replays to a saved position.
  bool IsLoadSkip() const;
  // The screen skips, or the mode replays (without a screen: the replay alone).
  bool IsSkipping() const;
  // Script threads of the view still running.
  int GetRunningThreadCount() const { return threads_.Count(); }

  // ---- What the functions and the mode read. ----
  std::int32_t GetCurrentStep() const { return currentStep_; }
  void SetStartLabel(std::string label) { startLabel_ = std::move(label); }
  CNodeBase* GetTextTailNode() const { return textTailNode_; }
  void ClearTextTail() { textTailNode_ = nullptr; }
  std::int32_t GetTextTailCount() const { return textTailCount_; }
  bool IsVoicePlayed() const { return voicePlayed_; }
  bool IsVoiceLonger() const { return voiceLonger_; }
  bool IsSkippingThreads() const { return skippingThreads_; }
  CAdventureAction* GetCurrentAction() const { return currentAction_.get(); }

  // ---- Effect tables (the compile fills them). ----
  CAdvCallDefTable& GetFlipEffects() override { return tables_.GetFlipEffects(); }
  CAdvCallDefTable& GetActionEffects() override { return tables_.GetActionEffects(); }
  CAdvCallDefTable& GetSkipEffects() override { return tables_.GetSkipEffects(); }
  // The conditions of choices run in the view, so they compile against its names (adventure functions first).
  CFunctionScope* GetConditionFunctions() override { return this; }
  CVariableScope* GetConditionVariables() override { return this; }

  // ---- Script host. ----
  // Adventure actions without a target become the current action; the rest is the sub-stage's.
  void ExecuteStatement(const CScriptValue& target, CAction& action) override;
  // The host calls of the helper script; other names go on to the screen.
  void SystemCommand(const CScriptCommand& order) override;
  void HandleHostCall(const CScriptCommand& command);
  // 1.0 while the screen's controls are disabled (state 103); 0 at the fastest message speed; else the action
  // speed over the message speed.
  double GetTextSpeed() override;
  void UnregisterNode(CNodeBase* node) override;
  // While "SkipAllThread" runs, nodes that do not follow the tempo stand still.
  std::int32_t OverrideElapsed(CNodeBase* node, std::uint32_t ms) override;
  // The text speed of a page of the in-game screen (the view's, and the engine page's of the other mode).
  static double TextSpeedFactor(const CGameScreen* screen);

  // ---- Names around the view's scripts: the adventure functions before the sub-stage's outer names (the
  // compiler of its scripts and their calls at run time both ask here). ----
  bool HasFunctionOuter(const CQualifiedName& name) override;
  CScriptType GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) override;
  void CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) override;

 private:
  // Pushes a call of the label without running it (the stage starts it after the current statement).
  void PushCall(const CPath& path, const CScriptCommand& command);
  // Detaches the current action; it is deleted at once unless an action is still executing.
  void DropCurrentAction();
  void ReceiveAction(const CAdventureAction& action);
  void SkipAllThreads();
  void AddLog(const CScriptCommand& command);
  void SetInvalidToSnapshot();
  void InitializeMessageBack();
  void ResizeMessage(const CScriptCommand& command);

  CGameScreen* screen_;
  std::unique_ptr<CAdventureAction> currentAction_;
  // Actions replaced while an Execute was still running (a label run at once may reach the next action): kept
  // until the outermost Execute returns.
  std::vector<std::unique_ptr<CAdventureAction>> retired_;
  int executing_ = 0;
  std::int32_t currentStep_ = -1;
  std::string startLabel_;
  CNodeBase* textTailNode_ = nullptr;
  std::int32_t textTailCount_ = 0;
  bool voicePlayed_ = false;
  bool voiceLonger_ = false;
  bool skippingThreads_ = false;
  CAdvEffectTables tables_;
  // The tables each compile of the module set filled, by the module's lower-case path: a script found compiled
  // gets them back.
  std::map<std::string, CAdvEffectTables, std::less<>> compiledTables_;
};
