#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "15-game/data/save/CSavePosition.h"
#include "15-game/screens/CScreen.h"
#include "15-game/screens/GameScreenStates.h"

class CAdventureMode;
class CSubStage;

// The screen on which the adventure scripts of the story play. It hosts one adventure mode object, which builds two
// sub-stage layers under the root: "Game" (the scene, the message window, the choices) and "System" (the control
// bar, the system menu, the confirmations), and runs a numbered state machine (reading, skipping, choosing, hidden,
// system menu, confirmations, sub-screens pushed over it). The state labels live in the System layer's script; the
// player steers the screen through the System layer's buttons (named events) and through the key assignment
// (mouse buttons, wheel and keys become key functions). Auto mode, skipping and short skip are one state machine
// with the waits for a click and for voices of the Game layer.
class CGameScreen : public CScreen {
 public:
  // The scene kind the story runner recognises a returning in-game screen by.
  static constexpr int kKindGameScreen = 17;
  // Source-file id of the in-game screen's fatal errors.
  static constexpr int kFileId = 38170;

  CGameScreen(CPath scriptPath, CScriptCommand startCommand, std::int32_t adventureKind);
  ~CGameScreen() override;

  std::unique_ptr<CScene> Clone() const override;

  // ---- Set by the story runner before the screen is pushed. ----
  bool IsMemory = false;
  bool IsSaveLock = false;
  bool IsLoadLock = false;
  void SetEntryEffects(bool on) { entryEffects_ = on; }
  // Holding Ctrl runs the screen 32 times faster; off unless set (the story's adventure steps keep it off).
  void SetFastForward(bool on) { fastForward_ = on; }
  bool IsFastForward() const { return fastForward_; }
  CSavePosition& GetSavePosition() { return savePosition_; }

  // The next adventure step on this screen: the same kind restarts the Game layer's script, another kind makes a
  // new mode object that builds the layer anew.
  void StartAdventure(std::int32_t kind, const CPath& path, const CScriptCommand& command);

  // The layers, only when they are sub-stages.
  CSubStage* GetGameLayer();
  CSubStage* GetSystemLayer();
  CAdventureMode* GetAdventure() const { return mode_.get(); }
  // Skipping, or the adventure replays to a restored position.
  bool IsSkipping();
  // Whether auto mode at that auto speed waits for the system voices ("VoiceWait").
  bool ShouldWaitForVoice(double speed) const;

  // ---- Speed of the Game layer. ----
  void ApplyGameSpeed(double speed);
  void SetRelativeSpeed(double factor);
  void SetAbsoluteSpeed(double factor);
  void ReapplySpeed();
  void StopSpeed();
  // Fades the Game layer's opacity group and content and the System layer's content toward 1 (true) or 0.
  void ShowLayers(bool group, bool game, bool system);

  // ---- Control bar, input, auto and skip. ----
  void UpdateControlBar(bool enabled, bool gameControls);
  void WakeControlBar();
  // A command of that name without arguments, handled as an event.
  void FireEvent(const std::string& name);
  void SetAutoMode(const CScriptCommand& command, std::int32_t mode, double speed);
  // The pending waits for a click of the System and then the Game layer end.
  void AdvanceWait();
  // AdvanceWait, then the Game layer's voice wait and auto-wait timer end.
  void ReleaseWaits();
  // The adventure ends by script ("Shutout").
  void EndAdventure();

  // ---- State and settings readable by the adventure layer and the tests. ----
  std::int32_t GetAutoMode() const { return autoMode_; }
  double GetSpeedFactor() const { return speedFactor_; }
  bool IsWaiting() const { return waiting_; }
  bool IsMessageRead() const { return messageRead_; }
  bool IsAutoStartedSkip() const { return autoStartedSkip_; }
  bool IsAutoSkipSuppressed() const { return autoSkipSuppressed_; }
  bool IsAdventureEnded() const { return adventureEnded_; }
  bool IsControlBarFaded() const { return controlBarFaded_; }
  std::int32_t GetIdleTime() const { return idleTime_; }

  // The auto speed and whether auto mode was on when the last in-game screen set its mode (process-wide).
  static double GetAutoSpeed();
  static bool IsAutoOn();
  // A new story event starts without the auto mode the last in-game screen left: off, at speed 1.0.
  static void ResetCarriedOverAuto();
  static void ResetAutoForTest();

  // ---- Scene and state stage. ----
  void Activate(CSceneManager& manager) override;
  void Update(std::uint32_t ms) override;
  void End() override;
  void OnEvent(const CScriptCommand& event) override;
  void AfterReturn(CScene& scene, const std::string& argument) override;
  int GetSceneKind() const override { return kKindGameScreen; }
  void RunScript(const CPath& path, const CScriptCommand& command) override;
  int PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                  platform::LPARAM lParam) override;
  int PostDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                   platform::LPARAM lParam) override;
  bool RunStateLabel(const CScriptCommand& command) override;
  bool IsScriptIdle() override;
  std::int32_t OnEnterState(std::int32_t state) override;
  void OnLeaveState(std::int32_t state) override;

  // ---- What the Game layer's statements, actions and nodes ask of the screen. ----
  bool CanProceed() override;
  // A message page begins (its key) and has been shown to its end.
  void SetResumePoint(const CScriptPassPoint& page) override;
  void ClearResumePoint(const CScriptPassPoint& page) override;
  void GetBackLogOptions(CBackLogOptions& options) override;
  // The spoken lines go to the play's back log; the voices play on the system-voice channels.
  void AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                       const std::vector<std::string>& voices, bool bracket, bool sameName) override;
  void PlayTextVoice(const std::vector<std::string>& names, const std::vector<std::string>& voices) override;
  void RegisterMessageText(CNodeBase* node) override;
  void SetMessageEndPoint(CNodeBase* node, CScriptPoint point, std::int32_t characterCount) override;
  void UnregisterMessageText(CNodeBase* node) override;
  void OnKeyWaitBegin() override;
  void OnKeyWaitEnd() override;
  bool IsDecideMessage(std::int32_t message) override;
  bool IsDecideKey(std::int32_t virtualKey) override;
  void BeginSelect(CSelectAction* choice) override;
  void EndSelect(CSelectAction* choice, const std::string& chosenName) override;
  void CancelSelect(CSelectAction* choice) override;

  // ---- Quick save and load. ----
  // Not in a memory replay, and the play has reached an adventure script.
  bool CanQuickSave() const;
  // Not in a memory replay, and a quick save exists.
  bool HasQuickSave() const;
  // The newest quick save reads without error (a damaged one is reported with the "Data Error" box).
  bool CheckNewestQuickSave() const;
  // 0 saved; 1 no quick save is possible now; 2 the save failed (already reported).
  int QuickSave();

 protected:
  // A hook for traces: each key function the input turned into, before the state's handler sees it.
  virtual void OnKeyFunction(std::int32_t /*function*/) {}

 private:
  struct CStateRow;
  static const CStateRow* FindStateRow(std::int32_t state);
  static void StoreAuto(double speed, bool on);

  // ---- Events (by state). ----
  // The keys go back to the text from a control-bar button that the keyboard lit, so that Enter reads on (or takes
  // the choice) rather than pressing the button: with pressedOnly, only from a button a key is pressing, once it
  // has done its work.
  void ReturnKeysToText(bool pressedOnly);
  bool FilterEvent(const CScriptCommand& event);
  bool OnTransitionEvent(const CScriptCommand& event);
  bool OnReadingEvent(const CScriptCommand& event);
  bool OnSkippingEvent(const CScriptCommand& event);
  bool OnChoosingEvent(const CScriptCommand& event);
  bool OnControlDisabledEvent(const CScriptCommand& event);
  bool OnHiddenEvent(const CScriptCommand& event);
  bool OnSystemMenuEvent(const CScriptCommand& event);
  bool OnShortSkipLockedEvent(const CScriptCommand& event);
  bool OnConfirmEvent(const CScriptCommand& event);
  bool OnLoadErrorEvent(const CScriptCommand& event);
  // The auto events of Reading and Choosing.
  bool HandleAutoEvent(const std::string& name);
  bool HandleCommonAction(const std::string& name);
  void DisableControl(const CScriptCommand& event);
  void BeginConfirmation(std::int32_t confirmState, std::int32_t instantState, bool caution, const std::string& name);

  // ---- Inputs (by state): whether the key function was taken. ----
  bool OnReadingInput(std::int32_t function, bool overAuto);
  bool OnSkippingInput(std::int32_t function, bool overAuto);
  bool OnChoosingInput(std::int32_t function, bool overAuto);
  bool OnSystemMenuInput(std::int32_t function, bool overAuto);
  bool OnHiddenInput(std::int32_t function, bool overAuto);
  bool OnConfirmInput(std::int32_t function, bool overAuto);
  bool OnLoadErrorInput(std::int32_t function, bool overAuto);
  // The functions Reading and Choosing share; false for the ones they do not.
  bool HandleReadingKey(std::int32_t function);
  void Press(const std::string& path) { FireButtonPush(path); }
  void Request(const std::string& path, const char* request);

  // ---- Auto, skip and waits. ----
  void PressAutoButtonLook();
  void UpdateSkipButton(bool allowShortSkipLocked);
  void EnterReading();
  // Applies a change of auto mode to the Game layer's waits (only in Reading).
  void AdjustAutoWaits(std::int32_t mode, double speed);
  // The Game layer's auto-wait timer ends and a wait for a click takes its place.
  void ReplaceAutoTimerByClickWait();
  CScriptCommand MakeEndSkip(bool autoFlag, bool withSound, bool sound) const;
  void BeginAutoWait();
  void RetimeAutoWait();
  void PopShortSkip();
  void IdleFade(std::uint32_t ms);

  // The mode object of kind 1 or 2 in place of the current one; any other kind, or none made, ends the run with
  // an internal error at that line.
  void ReplaceMode(std::int32_t kind, int badKindLine);
  // The adventure mode marks its layers as not deletable by scripts; the screen lifts the mark before it removes
  // one itself.
  void ReleaseLayer(const char* name);

  // ---- Sub-screens and the states that leave the screen. ----
  void PushSubScreen(std::int32_t state);
  // The Game layer as the play data's save picture.
  void DrawSaveThumbnail();
  // Restarting, GoingBefore, Returning, QuickLoading: the play data steps as the state says, then the game flow
  // takes over (a failed quick load returns to the saved state instead).
  void LeaveForGameFlow(std::int32_t state);
  void ReturnBelow(const std::string& argument);

  std::int32_t adventureKind_;
  bool entryEffects_ = true;
  bool fastForward_ = false;
  std::unique_ptr<CAdventureMode> mode_;
  std::int32_t autoMode_ = 1;
  double speedFactor_ = 1.0;
  bool absoluteSpeed_ = false;
  bool waiting_ = false;
  bool soundGlobalized_ = false;
  bool messageRead_ = false;
  bool autoStartedSkip_ = false;
  bool autoSkipSuppressed_ = false;
  bool shortSkipEnabled_ = false;
  bool hideControlBar_ = false;
  bool waitKeyAllowed_ = false;
  bool adventureEnded_ = false;
  double autoWaitInUse_ = 1.0;
  double actionSpeedInUse_ = 1.0;
  std::int32_t idleTime_ = 0;
  bool controlBarFaded_ = false;
  CSavePosition savePosition_;
};

// Build the page key of an adventure page (block "Main") and tell the stage that it begins or has been shown.
void NotifyPageBegin(const CPath& scriptPath, CScriptContext& stage, std::int32_t version, std::int32_t page);
void NotifyPageEnd(const CPath& scriptPath, CScriptContext& stage, std::int32_t version, std::int32_t page);
