// Auto mode, skipping and short skip of the in-game screen: the auto speeds and their steps, the labels run for
// each change, skipping started and stopped by read and unread pages, the waits for a click and for the system
// voices, and the events every state takes.
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "07-app/config/GameConfig.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundGroup.h"
#include "10-action/NodeTweenActions.h"
#include "10-action/flow/CWaitAction.h"
#include "10-action/flow/CWaitKeyAction.h"
#include "13-stage/CSubStage.h"
#include "15-game/data/save/PassData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"

namespace {

constexpr int kBadVoiceWaitLine = 902;
constexpr double kMaxAutoSpeed = 32.0;
constexpr double kGameScreenAutoSpeedEpsilon = 0x1p-52;
constexpr const char* kSystemVoices = "Voice/System/*";
// Wait kind of the voice waits.
constexpr std::int32_t kVoiceWaitKind = 2;
// The auto speed steps, fastest first.
constexpr double kAutoSteps[] = {32.0, 16.0, 8.0, 4.0, 2.0};

bool SameSpeed(double a, double b) { return std::fabs(a - b) < kGameScreenAutoSpeedEpsilon; }

// One step faster: the largest step not above twice the speed (twice the speed itself below 2).
double FasterAutoSpeed(double speed) {
  const double doubled = speed * 2.0;
  for (const double step : kAutoSteps) {
    if (step <= doubled) {
      return step;
    }
  }
  return doubled;
}

// One step slower: the largest step strictly below the speed, else 1.
double SlowerAutoSpeed(double speed) {
  for (const double step : kAutoSteps) {
    if (step < speed) {
      return step;
    }
  }
  return 1.0;
}

CScriptCommand SpeedCommand(const char* name, double speed) {
  CScriptCommand command(name);
  command.AddFloat("speed", static_cast<float>(speed));
  return command;
}

CScriptCommand EndAutoCommand(bool reverse) {
  CScriptCommand command("EndAuto");
  command.AddBool("reverse", reverse);
  return command;
}

CPageKey PageKeyOf(const CScriptPassPoint& page) {
  return CPageKey{page.sourcePath, page.version, page.labelName, page.sectionIndex};
}

bool BoolArg(const CScriptCommand& command, const char* name, bool fallback) {
  const CScriptArg* arg = command.FindArg(name);
  if (arg == nullptr || arg->GetValue().GetKind() != kKindBool) {
    return fallback;
  }
  return arg->GetValue().GetBool();
}

}  // namespace

// ---- Auto mode. ----

bool CGameScreen::ShouldWaitForVoice(double speed) const {
  switch (GetGameConfig().VoiceWait) {
    case 1:
      return false;
    case 2:
      return SameSpeed(speed, 1.0);
    case 3:
      return true;
    default:
      RaiseInternalError(kFileId, kBadVoiceWaitLine);
  }
}

void CGameScreen::SetAutoMode(const CScriptCommand& command, std::int32_t mode, double speed) {
  if (!command.GetName().empty()) {
    RunStateLabel(command);
  }
  autoMode_ = mode;
  StoreAuto(speed, mode == 2);
  PressAutoButtonLook();
  if (GetState() != kGameReading) {
    return;
  }
  SetRelativeSpeed(speed);
  AdjustAutoWaits(mode, speed);
}

void CGameScreen::AdjustAutoWaits(std::int32_t mode, double speed) {
  CSubStage* game = GetGameLayer();
  if (game == nullptr) {
    return;
  }
  const CWaitingAction* waiter = game->GetWaiter();
  auto* wait = dynamic_cast<CWaitAction*>(game->GetWaiter());
  if (mode == 2) {
    CSoundManager* sound = GetSoundManager();
    const bool voice = ShouldWaitForVoice(speed) && sound != nullptr && sound->IsAnyPlaying(kSystemVoices, 1);
    if (waiter != nullptr && waiter->GetTypeCode() == kActionWaitKey) {
      game->CancelWait();
      if (voice) {
        // A click wait again once the voices end, which auto mode then times as it times any page.
        CWaitAction voiceWait;
        voiceWait.SetNameTarget(kSystemVoices, kVoiceWaitKind);
        voiceWait.SetWaitForKey(true);
        game->Execute(voiceWait);
      }
    } else if (wait != nullptr) {
      if (voice) {
        wait->SetNameTarget(kSystemVoices, kVoiceWaitKind);
      } else {
        wait->ClearNameTarget();
      }
    }
    return;
  }
  if (wait == nullptr && game->IsStartDelayPending()) {
    ReplaceAutoTimerByClickWait();
  } else if (wait != nullptr && wait->GetNameTarget() != nullptr) {
    wait->ClearNameTarget();
  }
}

void CGameScreen::ReplaceAutoTimerByClickWait() {
  CSubStage* game = GetGameLayer();
  if (game == nullptr || !game->IsStartDelayPending()) {
    return;
  }
  game->FinishStartDelay();
  CWaitKeyAction click(-1);
  game->Execute(click);
}

bool CGameScreen::HandleAutoEvent(const std::string& name) {
  const double speed = GetAutoSpeed();
  if (name == "Auto") {
    if (autoMode_ == 1) {
      SetAutoMode(SpeedCommand("ToAuto", 1.0), 2, 1.0);
    } else if (speed < kMaxAutoSpeed) {
      const double faster = FasterAutoSpeed(speed);
      SetAutoMode(SpeedCommand("ToAuto", faster), 2, faster);
    }
  } else if (name == "AutoMAX") {
    if (autoMode_ == 1 || speed < kMaxAutoSpeed) {
      SetAutoMode(SpeedCommand("ToAuto", kMaxAutoSpeed), 2, kMaxAutoSpeed);
    } else {
      SetAutoMode(EndAutoCommand(false), 1, 1.0);
    }
  } else if (name == "RAuto") {
    if (autoMode_ == 2) {
      if (SameSpeed(speed, 1.0)) {
        SetAutoMode(EndAutoCommand(true), 1, 1.0);
      } else {
        const double slower = SlowerAutoSpeed(speed);
        SetAutoMode(SpeedCommand("ReverseAuto", slower), 2, slower);
      }
    }
  } else if (name == "Cancel") {
    if (autoMode_ == 2) {
      SetAutoMode(EndAutoCommand(false), 1, 1.0);
    }
  } else {
    return false;
  }
  return true;
}

// ---- Events of Reading, Choosing and Skipping. ----

bool CGameScreen::OnReadingEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (HandleAutoEvent(name)) {
    return true;
  }
  if (name == "OK") {
    if (autoMode_ == 2) {
      SetAutoMode(EndAutoCommand(false), 1, 1.0);
    } else {
      AdvanceWait();
    }
  } else if (name == "Skip" || name == "AutoSkip") {
    autoStartedSkip_ = name == "AutoSkip";
    if (CSoundManager* sound = GetSoundManager()) {
      if (CSoundGroup* voice = sound->GetVoiceGroup()) {
        if (CSoundGroup* system = voice->FindChildGroup("System")) {
          system->Clear();
        }
      }
    }
    ReleaseWaits();
    SetStateWithScript(kGameSkipping, "ToSkip");
  } else if (name == "ShortSkip") {
    if (!shortSkipEnabled_) {
      return true;
    }
    UpdateControlBar(true, true);
    ShowLayers(true, true, true);
    // A text still typing is shown whole and the page keeps waiting: the click that finished it must not also
    // pass the wait that follows the text.
    if (mode_ != nullptr && mode_->FinishTyping() > 0) {
      return true;
    }
    ReleaseWaits();
    CSubStage* game = GetGameLayer();
    if (GetGameConfig().IsShortSkipAll && game != nullptr && !game->IsIdle()) {
      PushStateImmediate(kGameShortSkipLocked);
    }
  } else if (name == "DisableControl") {
    DisableControl(event);
  } else if (name == "System" || name == "QuickSave") {
    return OnChoosingEvent(event);
  } else {
    return HandleCommonAction(name);
  }
  return true;
}

bool CGameScreen::OnChoosingEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (name == "System") {
    CScriptCommand begin("SystemBegin");
    begin.AddBool("IsMemory", IsMemory);
    begin.AddBool("IsSaveLock", IsSaveLock);
    begin.AddBool("IsLoadLock", IsLoadLock);
    PushState(kGameSystemMenu, begin);
    return true;
  }
  if (name == "QuickSave") {
    QuickSave();
    return true;
  }
  return HandleAutoEvent(name) || HandleCommonAction(name);
}

CScriptCommand CGameScreen::MakeEndSkip(bool autoFlag, bool withSound, bool sound) const {
  CScriptCommand command("EndSkip");
  command.AddBool("auto", autoFlag);
  command.AddFloat("speed", static_cast<float>(GetAutoSpeed()));
  if (withSound) {
    command.AddBool("sound", sound);
  }
  return command;
}

bool CGameScreen::OnSkippingEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  const bool autoOn = autoMode_ == 2;
  if (name == "UnSkip") {
    autoStartedSkip_ = false;
    ChangeStateWithScript(MakeEndSkip(autoOn, true, false), kGameReading);
  } else if (name == "Cancel" || name == "Manual") {
    if (autoStartedSkip_) {
      autoStartedSkip_ = false;
      autoSkipSuppressed_ = true;
    }
    WakeControlBar();
    const bool cancel = name == "Cancel";
    ChangeStateWithScript(MakeEndSkip(cancel && autoOn, true, cancel && autoOn), kGameReading);
    if (!cancel && autoMode_ == 2) {
      SetAutoMode(EndAutoCommand(false), 1, 1.0);
    }
  } else if (name == "DisableControl") {
    autoStartedSkip_ = false;
    hideControlBar_ = BoolArg(event, "hide", true);
    WakeControlBar();
    ChangeStateWithScript(MakeEndSkip(autoOn, false, false), kGameControlDisabled);
  } else if (name == "System") {
    return OnChoosingEvent(event);
  } else {
    return HandleCommonAction(name);
  }
  return true;
}

void CGameScreen::DisableControl(const CScriptCommand& event) {
  hideControlBar_ = BoolArg(event, "hide", true);
  switch (GetState()) {
    case kGameTransition:
      switch (GetPendingState()) {
        case kGameReading:
          ForceState(kGameControlDisabled);
          break;
        case kGameSkipping:
          ForceStateWithScriptObj(MakeEndSkip(autoMode_ == 2, false, false), kGameControlDisabled);
          break;
        case kGameHidden:
          ForceStateWithScript(kGameControlDisabled, "HideEnd");
          break;
        default:
          SetState(kGameControlDisabled);
          break;
      }
      break;
    case kGameShortSkipLocked:
      PopState();
      SetState(kGameControlDisabled);
      break;
    default:
      SetState(kGameControlDisabled);
      break;
  }
}

// ---- Events of every state. ----

bool CGameScreen::FilterEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (name == "SoundGlobalize") {
    soundGlobalized_ = true;
  } else if (name == "AllowWaitKey") {
    waitKeyAllowed_ = true;
  } else if (name == "DenyWaitKey") {
    waitKeyAllowed_ = false;
  } else if (name == "ShowControl") {
    WakeControlBar();
  } else if (name == "BreakShortSkip") {
    if (GetState() == kGameShortSkipLocked) {
      PopShortSkip();
    }
  } else if (name == "DisableShortSkip") {
    shortSkipEnabled_ = false;
  } else if (name == "EnableShortSkip") {
    shortSkipEnabled_ = true;
  } else if (name == "Shutout") {
    EndAdventure();
  } else if (name == "Stop") {
    StopSpeed();
  } else {
    return false;
  }
  return true;
}

// The stages here hold no input of their own, so waking one is the state change itself.
void CGameScreen::PopShortSkip() { PopState(); }

// ---- Pages. ----

void CGameScreen::SetResumePoint(const CScriptPassPoint& page) {
  const CGameConfig& config = GetGameConfig();
  const std::int32_t state = GetState();
  messageRead_ = GetPassData().IsRead(PageKeyOf(page)) || IsMemory;
  UpdateSkipButton(true);
  if (messageRead_) {
    if (IsMemory) {
      return;
    }
    if (!config.IsAutoSkip) {
      autoSkipSuppressed_ = false;
    } else if (state != kGameSkipping && !autoSkipSuppressed_ && (mode_ == nullptr || !mode_->IsLoadSkip())) {
      FireEvent("AutoSkip");
    }
    return;
  }
  if (state == kGameSkipping && !(config.IsFullSkip && !autoStartedSkip_)) {
    FireEvent("UnSkip");
  }
}

void CGameScreen::ClearResumePoint(const CScriptPassPoint& page) { GetPassData().MarkRead(PageKeyOf(page)); }

// ---- Waits for a click. ----

void CGameScreen::OnKeyWaitBegin() {
  autoSkipSuppressed_ = false;
  switch (GetState()) {
    case kGameTransition:
      AdvanceWait();
      break;
    case kGameReading:
      if (autoMode_ == 2) {
        AdvanceWait();
        BeginAutoWait();
      } else {
        SetRelativeSpeed(1.0);
        if (mode_ != nullptr) {
          mode_->ShowWaitIcon(true);
        }
        waiting_ = true;
      }
      break;
    case kGameSkipping:
      AdvanceWait();
      break;
    case kGameControlDisabled:
      SetAbsoluteSpeed(1.0);
      waiting_ = true;
      break;
    case kGameShortSkipLocked:
      PopShortSkip();
      // The wait begins again in the state the short skip left.
      if (GetState() != kGameShortSkipLocked) {
        OnKeyWaitBegin();
      }
      break;
    default:
      SetRelativeSpeed(1.0);
      if (mode_ != nullptr) {
        mode_->ShowWaitIcon(true);
      }
      waiting_ = true;
      break;
  }
}

void CGameScreen::OnKeyWaitEnd() {
  if (mode_ != nullptr) {
    mode_->ShowWaitIcon(false);
  }
  waiting_ = false;
}

void CGameScreen::BeginAutoWait() {
  const CGameConfig& config = GetGameConfig();
  CSubStage* game = GetGameLayer();
  if (game == nullptr || mode_ == nullptr || config.AutoWait <= 0.0f) {
    return;
  }
  autoWaitInUse_ = config.AutoWait;
  actionSpeedInUse_ = config.ActionSpeed;
  const std::int32_t ms = mode_->GetAutoWait(GetAutoSpeed());
  if (ms < 1) {
    return;
  }
  // The layer's script holds until the timer runs out.
  CNodeDelayedResumeAction timer(static_cast<std::uint32_t>(ms));
  game->Execute(timer);
  game->SetActive(false);
}

void CGameScreen::RetimeAutoWait() {
  const CGameConfig& config = GetGameConfig();
  CSubStage* game = GetGameLayer();
  if (game == nullptr || mode_ == nullptr || !game->IsStartDelayPending()) {
    return;
  }
  const double autoWait = config.AutoWait;
  const double actionSpeed = config.ActionSpeed;
  if (autoWait == autoWaitInUse_ && actionSpeed == actionSpeedInUse_) {
    return;
  }
  const std::int32_t ms = mode_->GetAutoWait(GetAutoSpeed());
  if (ms < 1) {
    game->FinishStartDelay();
    return;
  }
  auto* timer = dynamic_cast<CNodeDelayedResumeAction*>(game->GetTweens().GetTrigger());
  if (timer == nullptr) {
    return;
  }
  double elapsed = timer->GetProgress().GetElapsed();
  if (actionSpeed != actionSpeedInUse_ && actionSpeedInUse_ > 0.0) {
    elapsed = std::trunc(elapsed * actionSpeed / actionSpeedInUse_);
  }
  // The time already run is held at the new length.
  const auto length = static_cast<std::uint32_t>(ms);
  timer->Rearm(length, elapsed >= length ? length : static_cast<std::uint32_t>(elapsed));
  autoWaitInUse_ = autoWait;
  actionSpeedInUse_ = actionSpeed;
}

void CGameScreen::AdvanceWait() {
  for (CSubStage* layer : {GetSystemLayer(), GetGameLayer()}) {
    if (layer != nullptr) {
      layer->SkipKeyWait();
    }
  }
}

void CGameScreen::ReleaseWaits() {
  AdvanceWait();
  CSubStage* game = GetGameLayer();
  if (game == nullptr) {
    return;
  }
  if (auto* wait = dynamic_cast<CWaitAction*>(game->GetWaiter())) {
    if (const std::string* target = wait->GetNameTarget(); target != nullptr && *target == kSystemVoices) {
      wait->ClearNameTarget();
    }
  }
  game->FinishStartDelay();
}

// ---- Entering Reading. ----

void CGameScreen::EnterReading() {
  UpdateControlBar(true, true);
  ShowLayers(true, true, true);
  SetRelativeSpeed(GetAutoSpeed());
  CSubStage* game = GetGameLayer();
  if (game == nullptr) {
    return;
  }
  if (autoMode_ == 2) {
    game->SkipKeyWait();
  } else {
    ReplaceAutoTimerByClickWait();
  }
}
