/*
 * Runs an adventure on a screen with two script layers: "Game" plays the story through the current
 * adventure mode, and "System" holds the labels that state changes run. Activate creates the mode,
 * loads the script and then replays a saved position if there is one; Update watches for the Game
 * layer to fall idle and ends the screen. Speed changes, message hooks and choices arrive through
 * the remaining methods, which pass them to the mode or turn them into state changes. The mode can
 * be absent, so the hooks test for it. Auto mode's speed and switch live outside the object and
 * carry over between screens.
 */
#include "15-game/screens/CGameScreen.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/GameConfig.h"
#include "10-action/NodeTweenActions.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CSubStage.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/GameScreenMakers.h"
#include "15-game/screens/GoToGameFlow.h"
#include "15-game/screens/ScreenReturn.h"

namespace {

constexpr int kBadKindOnActivateLine = 228;
constexpr int kNoGameLayerOnActivateLine = 307;
constexpr int kBadKindOnStartLine = 695;
constexpr int kNoGameLayerOnStartLine = 713;
constexpr std::uint32_t kLayerFadeMs = 300;
// Speeds this close to 0 stop the layer.
constexpr double kSpeedEpsilon = 0x1p-52;

// Process-wide: the next in-game screen resumes auto mode at the speed the last one left.
double gAutoSpeed = 1.0;
bool gAutoOn = false;

// Gives null both when the node is missing and when a node of another type has that name, so
// callers need a single test.
CSubStage* LayerAt(CColorNode& root, const char* name) {
  CNodeBase* node = root.FindByPath(name);
  if (node == nullptr || node->GetTypeCode() != CSubStage::kTypeCode) {
    return nullptr;
  }
  return dynamic_cast<CSubStage*>(node);
}

// 0 stands for a layer whose script has no compiled module.
std::int32_t CompiledVersion(CSubStage& layer) {
  const CCompiledModule* module = layer.GetModules().FindCompiled(layer.GetScriptPath());
  return module != nullptr ? module->GetVersion() : 0;
}

}  // namespace

CGameScreen::CGameScreen(CPath scriptPath, CScriptCommand startCommand, std::int32_t adventureKind)
    : CScreen(std::move(scriptPath), std::move(startCommand)), adventureKind_(adventureKind) {}

CGameScreen::~CGameScreen() {
  ReleaseLayer("Game");
  ReleaseLayer("System");
}

std::unique_ptr<CScene> CGameScreen::Clone() const {
  return std::make_unique<CGameScreen>(GetScriptPath(), GetStartCommand(), adventureKind_);
}

double CGameScreen::GetAutoSpeed() { return gAutoSpeed; }
bool CGameScreen::IsAutoOn() { return gAutoOn; }
void CGameScreen::ResetCarriedOverAuto() { StoreAuto(1.0, false); }
void CGameScreen::ResetAutoForTest() { ResetCarriedOverAuto(); }
void CGameScreen::StoreAuto(double speed, bool on) {
  gAutoSpeed = speed;
  gAutoOn = on;
}

// ---- Layers. ----

CSubStage* CGameScreen::GetGameLayer() { return LayerAt(GetRoot(), "Game"); }

// Lifts the node's protection; a missing layer is passed over, so this can be called again after
// the layer has gone.
void CGameScreen::ReleaseLayer(const char* name) {
  if (CNodeBase* layer = GetRoot().FindByPath(name)) {
    layer->SetProtected(false);
  }
}
CSubStage* CGameScreen::GetSystemLayer() { return LayerAt(GetRoot(), "System"); }

bool CGameScreen::IsSkipping() { return GetState() == kGameSkipping || (mode_ != nullptr && mode_->IsLoadSkip()); }

// ---- Lifecycle. ----

void CGameScreen::ReplaceMode(std::int32_t kind, int badKindLine) {
  // The old mode is destroyed before its successor is made, so two modes never work on this screen
  // at once.
  mode_.reset();
  if (kind != 1 && kind != 2) {
    RaiseInternalError(kFileId, badKindLine);
  }
  mode_ = MakeAdventureMode(kind, *this);
  if (mode_ == nullptr) {
    RaiseInternalError(kFileId, badKindLine);
  }
}

void CGameScreen::Activate(CSceneManager& manager) {
  ReplaceMode(adventureKind_, kBadKindOnActivateLine);

  speedFactor_ = 1.0;
  adventureEnded_ = false;
  autoMode_ = 1;
  autoWaitInUse_ = 1.0;
  actionSpeedInUse_ = 1.0;
  waiting_ = false;
  absoluteSpeed_ = false;
  idleTime_ = 0;
  controlBarFaded_ = false;
  messageRead_ = false;
  soundGlobalized_ = false;
  waitKeyAllowed_ = false;
  autoStartedSkip_ = false;
  autoSkipSuppressed_ = false;
  hideControlBar_ = true;
  shortSkipEnabled_ = true;
  // Kept in a local because the shared speed goes back to 1.0 here, while gAutoOn stays as it was
  // and decides below whether auto mode resumes.
  const double resumedSpeed = gAutoSpeed;
  gAutoSpeed = 1.0;

  CSavePosition& playPosition = GetPlayData().GetPosition();
  // Clears what the previous scene left in the play data before the script starts to run.
  playPosition.messageNumber = -1;
  DeleteEntries(playPosition.entries);

  CScreen::Activate(manager);
  if (GetScriptPath().GetText().empty()) {
    // Without a script path the mode is still loaded, with an empty path and the label "Main".
    RunScript(CPath(), CScriptCommand("Main"));
  }
  // Copied now because savePosition_ is cleared further down, while the version is still needed
  // after that.
  const std::int32_t savedVersion = savePosition_.scriptVersion;
  SetStateWithScript(kGameReading, savedVersion != 0 || entryEffects_ ? "Enter" : "EnterInstant");
  if (gAutoOn) {
    CScriptCommand silent("SilentAuto");
    silent.AddFloat("speed", static_cast<float>(resumedSpeed));
    SetAutoMode(silent, 2, resumedSpeed);
  }

  CSubStage* game = GetGameLayer();
  if (game == nullptr) {
    RaiseInternalError(kFileId, kNoGameLayerOnActivateLine);
  }
  std::int32_t version = 0;
  if (!GetScriptPath().GetText().empty()) {
    version = CompiledVersion(*game);
    playPosition.scriptVersion = version;
  }

  // Only a message number above 0 leads to a replay. With a saved version of 3 and a compiled
  // version of 4, the scene restarts; with 3 and 3 it is replayed, unless IsLoadHead asks for the
  // start.
  if (savePosition_.messageNumber > 0) {
    // A changed script no longer matches the saved path through it: the scene starts over.
    if (GetGameConfig().IsLoadHead || savedVersion != version) {
      GetPlayData().RestoreSceneStart();
    } else {
      mode_->ReplayTo(savePosition_, false);
    }
    savePosition_.Clear();
    // A skip that was started automatically must not run on past the restored position.
    if (GetState() == kGameSkipping && autoStartedSkip_) {
      FireEvent("Cancel");
    }
  }
  if (savedVersion != 0 && !waiting_ && GetState() != kGameChoosing) {
    autoSkipSuppressed_ = true;
  }
  // The layer is looked up again instead of trusting the pointer taken before the replay. The
  // update passes no time.
  if (CSubStage* layer = GetGameLayer()) {
    layer->Update(0);
  }
}

void CGameScreen::RunScript(const CPath& path, const CScriptCommand& command) {
  if (mode_ != nullptr) {
    mode_->Load(path, command);
  }
}

void CGameScreen::Update(std::uint32_t ms) {
  CScreen::Update(CtrlScaledTime(ms, fastForward_));
  IdleFade(ms);
  const std::int32_t state = GetState();
  // An ending already under way must not be started again, since the idle layer would otherwise
  // trigger it on each update.
  if (state == kGameExiting || state == kGameTransition || adventureEnded_) {
    return;
  }
  CSubStage* game = GetGameLayer();
  if (game == nullptr || !game->IsIdle()) {
    return;
  }
  if (!entryEffects_) {
    ReturnBelow("AdvEnd");
  } else {
    // The Exit label plays first; the state it sets makes later updates return early above.
    SetStateWithScript(kGameExiting, "Exit");
  }
}

void CGameScreen::End() {
  // The protection is lifted before the base class ends the scene. The mode goes last, so a hook
  // called during CScreen::End would still find it.
  ReleaseLayer("Game");
  ReleaseLayer("System");
  CScreen::End();
  mode_.reset();
}

void CGameScreen::StartAdventure(std::int32_t kind, const CPath& path, const CScriptCommand& command) {
  scriptPath_ = path;
  startCommand_ = command;
  // The same kind keeps its mode and layer and only restarts the script. Another kind gets a new
  // mode, and the old Game layer is unprotected and deleted before the new mode starts.
  if (kind == adventureKind_) {
    CSubStage* game = GetGameLayer();
    if (game == nullptr) {
      RaiseInternalError(kFileId, kNoGameLayerOnStartLine);
    }
    game->RestartScript(path, command, false);
  } else {
    adventureKind_ = kind;
    ReplaceMode(kind, kBadKindOnStartLine);
    ReleaseLayer("Game");
    GetRoot().DeleteByPath("Game");
    mode_->Start(path, command);
    // The tempo was set on the deleted layer, and the new mode may have a different action speed,
    // so the speed is worked out again.
    ReapplySpeed();
  }
  if (CSubStage* game = GetGameLayer()) {
    GetPlayData().GetPosition().scriptVersion = CompiledVersion(*game);
  }
}

void CGameScreen::AfterReturn(CScene& scene, const std::string& argument) {
  CScreen::AfterReturn(scene, argument);
  // After a load the game flow takes over, so the pushed state is not popped and no end label
  // runs.
  if (argument == "Load") {
    GoToGameFlow(*this);
    return;
  }
  SendConfigChange(kChangeGameConfig, 0);
  switch (GetState()) {
    case kGameInSaveScreen:
      PopStateWithScript("SaveEnd");
      break;
    case kGameInLoadScreen:
      PopStateWithScript("LoadEnd");
      break;
    case kGameInBackLogScreen:
      PopStateWithScript("BackLogEnd");
      break;
    case kGameInConfigScreen:
      PopStateWithScript("ConfigEnd");
      break;
    default:
      break;
  }
}

void CGameScreen::ReturnBelow(const std::string& argument) { PopScene(argument); }

void CGameScreen::EndAdventure() {
  CSubStage* game = GetGameLayer();
  // Here only the script is reset; adventureEnded_ stays unset, so Update can still end the screen
  // when the layer is idle.
  if (IsMemory) {
    if (game != nullptr) {
      game->ResetScript();
    }
    return;
  }
  // Set before the script is reset, because the emptied layer may look idle to Update and cause a
  // second return.
  adventureEnded_ = true;
  if (game != nullptr) {
    game->ResetScript();
  }
  StopSpeed();
  ReturnBelow("AdvEnd");
}

// ---- State labels: the System layer's script. ----

bool CGameScreen::RunStateLabel(const CScriptCommand& command) {
  CSubStage* system = GetSystemLayer();
  if (system == nullptr) {
    return false;
  }
  const CCompiledModule* module = system->GetModules().FindCompiled(system->GetScriptPath());
  // Only labels in the module's global scope count. False tells the caller that nothing was
  // started.
  if (module == nullptr || !module->GetGlobalScope().GetMotions().contains(command.GetName())) {
    return false;
  }
  system->CallLabelIn(system->GetScriptPath(), command);
  return true;
}

bool CGameScreen::IsScriptIdle() {
  CSubStage* system = GetSystemLayer();
  // A missing System layer counts as idle, so nothing waits for a script that cannot run.
  return system == nullptr || system->IsIdle();
}

// ---- Speed. ----

void CGameScreen::ApplyGameSpeed(double speed) {
  CSubStage* game = GetGameLayer();
  if (game == nullptr) {
    return;
  }
  game->SetTempo(speed < 0.0 ? 0.0 : speed);
  // A speed of 0 disables the layer as well as setting its tempo to 0; 0.5 leaves it enabled at
  // half tempo.
  game->options.enabled = std::fabs(speed) >= kSpeedEpsilon;
}

void CGameScreen::SetRelativeSpeed(double factor) {
  speedFactor_ = factor;
  absoluteSpeed_ = false;
  // The factor multiplies the mode's own speed: an action speed of 2.0 with a factor of 0.5 gives
  // a tempo of 1.0. SetAbsoluteSpeed would give 0.5.
  ApplyGameSpeed((mode_ != nullptr ? mode_->GetActionSpeed() : 1.0) * factor);
}

void CGameScreen::SetAbsoluteSpeed(double factor) {
  speedFactor_ = factor;
  absoluteSpeed_ = true;
  ApplyGameSpeed(factor);
}

void CGameScreen::ReapplySpeed() {
  if (absoluteSpeed_) {
    SetAbsoluteSpeed(speedFactor_);
  } else {
    SetRelativeSpeed(speedFactor_);
  }
}

void CGameScreen::StopSpeed() {
  // The stored factor becomes 0 too, so a later ReapplySpeed keeps the layer stopped whatever the
  // mode's speed is.
  speedFactor_ = 0.0;
  absoluteSpeed_ = false;
  ApplyGameSpeed(0.0);
}

void CGameScreen::ShowLayers(bool group, bool game, bool system) {
  const auto target = [](bool on) { return on ? 1.0 : 0.0; };
  // Game takes two fades, one on its linked value and one on its own value, so group and game can
  // have different targets.
  CNodeLinkedValueTweenAction groupFade(target(group), kLayerFadeMs, nullptr);
  CNodeValueTweenAction gameFade(target(game), kLayerFadeMs, nullptr);
  CNodeValueTweenAction systemFade(target(system), kLayerFadeMs, nullptr);
  GetRoot().AddActionByPath("Game", &groupFade);
  GetRoot().AddActionByPath("Game", &gameFade);
  GetRoot().AddActionByPath("System", &systemFade);
}

// ---- Hooks of the Game layer. ----

bool CGameScreen::CanProceed() {
  const std::int32_t state = GetState();
  return state != kGameSkipping && state != kGameShortSkipLocked;
}

void CGameScreen::GetBackLogOptions(CBackLogOptions& options) {
  options.lineBreaks = true;
  options.spaces = true;
  options.brackets = true;
}

void CGameScreen::RegisterMessageText(CNodeBase* /*node*/) {
  if (mode_ != nullptr) {
    mode_->ReleasePause();
  }
}

void CGameScreen::SetMessageEndPoint(CNodeBase* node, CScriptPoint point, std::int32_t characterCount) {
  if (mode_ != nullptr) {
    mode_->SetWaitPoint(node, point, characterCount);
  }
}

void CGameScreen::UnregisterMessageText(CNodeBase* node) {
  if (mode_ != nullptr) {
    mode_->ForgetNode(node);
  }
}

// ---- Choices. ----

void CGameScreen::BeginSelect(CSelectAction* /*choice*/) {
  autoSkipSuppressed_ = false;
  switch (GetState()) {
    case kGameTransition:
      // A transition is cut short according to where it was heading. One bound for skipping also
      // needs the end-skip script, as if skipping had already begun.
      if (GetPendingState() == kGameReading) {
        ForceState(kGameChoosing);
      } else if (GetPendingState() == kGameSkipping) {
        WakeControlBar();
        ForceStateWithScriptObj(MakeEndSkip(autoMode_ == 2, false, false), kGameChoosing);
      } else {
        SetState(kGameChoosing);
      }
      break;
    case kGameSkipping:
      ChangeStateWithScript(MakeEndSkip(autoMode_ == 2, false, false), kGameChoosing);
      break;
    case kGameShortSkipLocked:
      // The short skip is popped first, so that choosing does not end up on top of it.
      PopShortSkip();
      SetState(kGameChoosing);
      break;
    default:
      SetState(kGameChoosing);
      break;
  }
  if (mode_ != nullptr) {
    // Comes after the state change: if the replay answers the choice at once, EndSelect sets
    // kGameReading last. In the other order the screen would stay in kGameChoosing.
    mode_->ReplayChoice();
  }
}

void CGameScreen::EndSelect(CSelectAction* /*choice*/, const std::string& chosenName) {
  // Choices answered while a saved position is replayed are not added to the play data again.
  if (mode_ == nullptr || !mode_->IsLoadSkip()) {
    GetPlayData().AddSelectName(chosenName);
  }
  SetState(kGameReading);
}

void CGameScreen::CancelSelect(CSelectAction* /*choice*/) { SetState(kGameReading); }

// ---- Page keys. ----

namespace {

// Begin and end of a page build the same key from path, version and page number, so the end clears
// exactly the resume point its begin has set.
CScriptPassPoint PageKey(const CPath& scriptPath, std::int32_t version, std::int32_t page) {
  return CScriptPassPoint{scriptPath, version, "Main", page};
}

}  // namespace

void NotifyPageBegin(const CPath& scriptPath, CScriptContext& stage, std::int32_t version, std::int32_t page) {
  stage.SetResumePoint(PageKey(scriptPath, version, page));
}

void NotifyPageEnd(const CPath& scriptPath, CScriptContext& stage, std::int32_t version, std::int32_t page) {
  stage.ClearResumePoint(PageKey(scriptPath, version, page));
}
