// The in-game screen's control: which events and key functions each state takes, the common actions of the
// system menu with their confirmations, the control bar (enabled, locked, faded when idle), the states' entry
// and the sub-screens pushed over the screen.
#include <algorithm>
#include <array>
#include <limits>

#include "01-platform/WindowMessages.h"
#include "01-platform/WindowSystem.h"
#include "07-app/Application.h"
#include "07-app/ProgramMessages.h"
#include "07-app/Window.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/node/CImageNode.h"
#include "10-action/NodeTweenActions.h"
#include "10-action/decor/PropertyActions.h"
#include "13-stage/CSubStage.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "15-game/screens/ScreenReturn.h"

namespace {

constexpr const char* kAutoButton = "System/Control/Auto";
constexpr const char* kSkipButton = "System/Control/Skip";
constexpr const char* kSystemButton = "System/Control/System";
constexpr const char* kQuickSaveButton = "System/Control/QuickSave";
constexpr const char* kQuickLoadButton = "System/Control/QuickLoad";
constexpr const char* kHideButton = "System/Control/Hide";
constexpr std::array<const char*, 6> kBarButtons = {kAutoButton,      kSkipButton,      kSystemButton,
                                                    kQuickSaveButton, kQuickLoadButton, kHideButton};
constexpr const char* kControlBar = "System/Control";
constexpr const char* kMenuExit = "System/Menu/Items/Exit";
constexpr const char* kCaution = "System/Caution";
constexpr const char* kCautionNo = "System/Caution/Back/No";
constexpr const char* kHideImage = "HideImage";
constexpr std::int32_t kHideImageDepth = 1000;
constexpr std::int32_t kIdleFadeAfterMs = 3000;
constexpr std::uint32_t kBarFadeOutMs = 500;
constexpr std::uint32_t kBarFadeInMs = 300;
constexpr std::uint32_t kNonClientMouseFirst = 0xA0;
constexpr std::uint32_t kNonClientMouseLast = 0xA9;

// The confirmations: the state that asks, the state it leads to and the name the labels end in.
struct CConfirmation {
  std::int32_t askState;
  std::int32_t actState;
  const char* name;
};
constexpr CConfirmation kConfirmations[] = {
    {kGameConfirmGoTitle, kGameGoingToTitle, "GoTitle"}, {kGameConfirmEndGame, kGameEndingGame, "EndGame"},
    {kGameConfirmRestart, kGameRestarting, "Restart"},   {kGameConfirmBefore, kGameGoingBefore, "Before"},
    {kGameConfirmReturn, kGameReturning, "Return"},      {kGameConfirmQuickLoad, kGameQuickLoading, "QuickLoad"},
};

const CConfirmation* FindConfirmation(std::int32_t askState) {
  for (const CConfirmation& confirmation : kConfirmations) {
    if (confirmation.askState == askState) {
      return &confirmation;
    }
  }
  return nullptr;
}

// Menu entries that the key functions press while "IsMenuControl" is set.
struct CMenuKey {
  std::int32_t function;
  const char* item;
};
constexpr CMenuKey kMenuKeys[] = {
    {kKeyFunctionBackLog, "System/Menu/Items/BackLog"}, {kKeyFunctionHideMessage, "System/Menu/Items/Hide"},
    {kKeyFunctionSave, "System/Menu/Items/Save"},       {kKeyFunctionLoad, "System/Menu/Items/Load"},
    {kKeyFunctionConfig, "System/Menu/Items/Config"},   {kKeyFunctionTitle, "System/Menu/Items/Title"},
    {kKeyFunctionExit, "System/Menu/Items/EndGame"},
};

// The key function of a mouse button press; 0 for any other message.
std::int32_t ClickFunctionOf(std::uint32_t message) {
  const CKeyMap& keys = GetKeyMap();
  switch (message) {
    case platform::WM_LBUTTONDOWN:
      return keys.slots[kSlotLeftClick];
    case platform::WM_RBUTTONDOWN:
      return keys.slots[kSlotRightClick];
    case platform::WM_MBUTTONDOWN:
      return keys.slots[kSlotMiddleClick];
    default:
      return kKeyFunctionUnassigned;
  }
}

// The key function of a mouse or key message; 0 for any other message and for a wheel turn below one notch.
std::int32_t KeyFunctionOf(std::uint32_t message, platform::WPARAM wParam) {
  const CKeyMap& keys = GetKeyMap();
  switch (message) {
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
      return ClickFunctionOf(message);
    case platform::WM_MOUSEWHEEL: {
      const std::int32_t notches = platform::WheelNotches(wParam);
      if (notches == 0) {
        return kKeyFunctionUnassigned;
      }
      return keys.slots[notches > 0 ? kSlotWheelAway : kSlotWheelToward];
    }
    case kMsgKeyPressed:
      return GetKeyFunction(static_cast<int>(wParam));
    default:
      return kKeyFunctionUnassigned;
  }
}

bool IsInputMessage(std::uint32_t message) {
  return message == platform::WM_LBUTTONDOWN || message == platform::WM_RBUTTONDOWN ||
         message == platform::WM_MBUTTONDOWN || message == platform::WM_MOUSEWHEEL || message == kMsgKeyPressed;
}

// Messages that wake the control bar: activation, and every mouse message of the window.
bool WakesControlBar(std::uint32_t message) {
  return message == platform::WM_ACTIVATE || message == platform::WM_NCACTIVATE ||
         message == platform::WM_ACTIVATEAPP || (message >= kNonClientMouseFirst && message <= kNonClientMouseLast) ||
         (message >= platform::WM_MOUSEMOVE && message <= platform::WM_MOUSEWHEEL);
}

}  // namespace

// One row per state that takes events or inputs; a state without a row takes neither.
struct CGameScreen::CStateRow {
  std::int32_t state;
  bool (CGameScreen::*onEvent)(const CScriptCommand& event);
  bool (CGameScreen::*onInput)(std::int32_t function, bool leftClick);
};

const CGameScreen::CStateRow* CGameScreen::FindStateRow(std::int32_t state) {
  static constexpr CStateRow kRows[] = {
      {kGameTransition, &CGameScreen::OnTransitionEvent, nullptr},
      {kGameReading, &CGameScreen::OnReadingEvent, &CGameScreen::OnReadingInput},
      {kGameSkipping, &CGameScreen::OnSkippingEvent, &CGameScreen::OnSkippingInput},
      {kGameChoosing, &CGameScreen::OnChoosingEvent, &CGameScreen::OnChoosingInput},
      {kGameControlDisabled, &CGameScreen::OnControlDisabledEvent, nullptr},
      {kGameHidden, &CGameScreen::OnHiddenEvent, &CGameScreen::OnHiddenInput},
      {kGameSystemMenu, &CGameScreen::OnSystemMenuEvent, &CGameScreen::OnSystemMenuInput},
      {kGameShortSkipLocked, &CGameScreen::OnShortSkipLockedEvent, nullptr},
      {kGameConfirmGoTitle, &CGameScreen::OnConfirmEvent, &CGameScreen::OnConfirmInput},
      {kGameConfirmEndGame, &CGameScreen::OnConfirmEvent, &CGameScreen::OnConfirmInput},
      {kGameConfirmRestart, &CGameScreen::OnConfirmEvent, &CGameScreen::OnConfirmInput},
      {kGameConfirmBefore, &CGameScreen::OnConfirmEvent, &CGameScreen::OnConfirmInput},
      {kGameConfirmReturn, &CGameScreen::OnConfirmEvent, &CGameScreen::OnConfirmInput},
      {kGameConfirmQuickLoad, &CGameScreen::OnConfirmEvent, &CGameScreen::OnConfirmInput},
      {kGameLoadErrorShown, &CGameScreen::OnLoadErrorEvent, &CGameScreen::OnLoadErrorInput},
  };
  const auto* row = std::find_if(std::begin(kRows), std::end(kRows),
                                 [state](const CStateRow& candidate) { return candidate.state == state; });
  return row != std::end(kRows) ? row : nullptr;
}

// ---- Events. ----

void CGameScreen::OnEvent(const CScriptCommand& event) {
  ReturnKeysToText(true);
  if (FilterEvent(event)) {
    return;
  }
  if (const CStateRow* row = FindStateRow(GetState()); row != nullptr && (this->*row->onEvent)(event)) {
    return;
  }
  CScreen::OnEvent(event);
}

void CGameScreen::ReturnKeysToText(bool pressedOnly) {
  CFocusManager* focus = GetFocusNavigator();
  if (focus == nullptr || !focus->IsKeyboardFocus()) {
    return;
  }
  const std::string path = focus->GetFocus()->GetPath();
  if (std::find(kBarButtons.begin(), kBarButtons.end(), path) == kBarButtons.end()) {
    return;
  }
  // Only the button's own press sends an event while the key holds it; the key's release still reaches it.
  const auto* button = dynamic_cast<const CButton*>(GetRoot().FindByPath(path));
  if (!pressedOnly || (button != nullptr && button->IsHeld())) {
    focus->SetFocus(nullptr);
  }
}

void CGameScreen::FireEvent(const std::string& name) { OnEvent(CScriptCommand(name)); }

bool CGameScreen::OnTransitionEvent(const CScriptCommand& event) {
  if (event.GetName() != "DisableControl") {
    return false;
  }
  DisableControl(event);
  return true;
}

bool CGameScreen::OnControlDisabledEvent(const CScriptCommand& event) {
  if (event.GetName() != "EnableControl") {
    return false;
  }
  SetState(kGameReading);
  CNodeValueTweenAction fadeIn(1.0, kBarFadeOutMs, nullptr);
  GetRoot().AddActionByPath("*", &fadeIn);
  return true;
}

bool CGameScreen::OnHiddenEvent(const CScriptCommand& event) {
  if (event.GetName() != "Cancel") {
    return false;
  }
  PopStateWithScript("HideEnd");
  return true;
}

bool CGameScreen::OnSystemMenuEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (name == "EndMenu" || name == "Cancel") {
    PopStateWithScript("SystemEnd");
    return true;
  }
  return HandleCommonAction(name);
}

bool CGameScreen::OnShortSkipLockedEvent(const CScriptCommand& event) { return OnTransitionEvent(event); }

bool CGameScreen::OnConfirmEvent(const CScriptCommand& event) {
  const CConfirmation* confirmation = FindConfirmation(GetState());
  if (confirmation == nullptr) {
    return false;
  }
  const std::string name = confirmation->askState == kGameConfirmGoTitle && IsMemory ? "GoGallery" : confirmation->name;
  if (event.GetName() == "Yes") {
    SetStateWithScript(confirmation->actState, "DialogOK_" + name);
    return true;
  }
  if (event.GetName() == "No") {
    PopStateWithScript("DialogCancel_" + name);
    return true;
  }
  return false;
}

bool CGameScreen::OnLoadErrorEvent(const CScriptCommand& event) {
  if (event.GetName() != "OK") {
    return false;
  }
  PopStateWithScript("LoadErrorEnd");
  return true;
}

bool CGameScreen::HandleCommonAction(const std::string& name) {
  const CGameConfig& config = GetGameConfig();
  if (name == "BackLog") {
    PushStateWithScript(kGameInBackLogScreen, "BackLogBegin");
  } else if (name == "Hide") {
    // A "HideImage" the scripts kept from an earlier hide gives way to the new picture.
    GetRoot().DeleteByPath(kHideImage);
    auto image = std::make_unique<CImageNode>(0, 0, kHideImageDepth, 1, 0);
    if (mode_ != nullptr) {
      if (std::unique_ptr<CPixelBuffer> picture = mode_->MakeSnapshot()) {
        image->SetImage(std::move(picture));
      }
    }
    InsertNode(kHideImage, std::move(image));
    PushStateWithScript(kGameHidden, "HideBegin");
  } else if (name == "Save") {
    if (!IsMemory && !IsSaveLock) {
      PushStateWithScript(kGameInSaveScreen, "SaveBegin");
    }
  } else if (name == "Load") {
    if (!IsMemory && !IsLoadLock) {
      PushStateWithScript(kGameInLoadScreen, "LoadBegin");
    }
  } else if (name == "Config") {
    PushStateWithScript(kGameInConfigScreen, "ConfigBegin");
  } else if (name == "GoTitle") {
    BeginConfirmation(kGameConfirmGoTitle, kGameGoingToTitle,
                      IsMemory ? config.IsCautionGoGallery : config.IsCautionGoTitle,
                      IsMemory ? "GoGallery" : "GoTitle");
  } else if (name == "EndGame") {
    BeginConfirmation(kGameConfirmEndGame, kGameEndingGame, config.IsCautionEndGame, name);
  } else if (name == "Restart") {
    BeginConfirmation(kGameConfirmRestart, kGameRestarting, config.IsCautionRestart, name);
  } else if (name == "Before") {
    if (GetPlayData().CanStepBack()) {
      BeginConfirmation(kGameConfirmBefore, kGameGoingBefore, config.IsCautionBefore, name);
    }
  } else if (name == "Return") {
    if (GetPlayData().HasSelectHistory()) {
      BeginConfirmation(kGameConfirmReturn, kGameReturning, config.IsCautionReturn, name);
    }
  } else if (name == "QuickLoad") {
    if (HasQuickSave()) {
      // As before every confirmation, and before the newest save is tried: a data error shown over the scene
      // leaves nothing under it to press.
      UpdateControlBar(false, false);
      StopSpeed();
      if (CheckNewestQuickSave()) {
        BeginConfirmation(kGameConfirmQuickLoad, kGameQuickLoading, config.IsCautionQuickLoad, name);
      } else {
        PushStateWithScript(kGameLoadErrorShown, "LoadError");
      }
    }
  } else {
    return false;
  }
  return true;
}

void CGameScreen::BeginConfirmation(std::int32_t confirmState, std::int32_t instantState, bool caution,
                                    const std::string& name) {
  UpdateControlBar(false, false);
  StopSpeed();
  if (caution) {
    PushStateWithScript(confirmState, "DialogBegin_" + name);
  } else {
    PushStateWithScript(instantState, "Instant_" + name);
  }
}

// ---- Inputs. ----

int CGameScreen::PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                             platform::LPARAM lParam) {
  if (message == kMsgConfigChanged) {
    UpdateSkipButton(false);
    RetimeAutoWait();
  }
  if (WakesControlBar(message)) {
    WakeControlBar();
  }
  return CScreen::PreDispatch(window, message, wParam, lParam);
}

int CGameScreen::PostDispatch(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                              platform::LPARAM /*lParam*/) {
  if (!IsInputMessage(message)) {
    return 0;
  }
  // Escape while the keys lit a control and no menu or question is open puts the focus away: Enter, Space and
  // Down read on again instead of pressing the control.
  if (message == kMsgKeyPressed && wParam == platform::VK_ESCAPE && !IsLevelOpen()) {
    CFocusManager* focus = GetFocusNavigator();
    if (focus != nullptr && focus->IsKeyboardFocus()) {
      focus->PutAway();
      return 1;
    }
  }
  const std::int32_t function = KeyFunctionOf(message, wParam);
  if (message == platform::WM_MOUSEWHEEL && function == kKeyFunctionUnassigned) {
    return 0;
  }
  OnKeyFunction(function);
  const CStateRow* row = FindStateRow(GetState());
  if (row == nullptr || row->onInput == nullptr) {
    return 0;
  }
  return (this->*row->onInput)(function, message == platform::WM_LBUTTONDOWN) ? 1 : 0;
}

bool CGameScreen::HandleReadingKey(std::int32_t function) {
  // What a key function does while reading or choosing: press a control-bar button, or send an event.
  struct CKeyAction {
    std::int32_t function;
    bool press;
    const char* target;
  };
  static constexpr CKeyAction kActions[] = {
      {kKeyFunctionCancel, false, "Cancel"},
      {kKeyFunctionAuto, true, kAutoButton},
      {kKeyFunctionAutoFast, false, "AutoMAX"},
      {kKeyFunctionAutoSlow, false, "RAuto"},
      {kKeyFunctionMenu, true, kSystemButton},
      {kKeyFunctionBackLog, false, "BackLog"},
      {kKeyFunctionHideMessage, true, kHideButton},
      {kKeyFunctionSave, false, "Save"},
      {kKeyFunctionLoad, false, "Load"},
      {kKeyFunctionConfig, false, "Config"},
      {kKeyFunctionTitle, false, "GoTitle"},
      {kKeyFunctionExit, false, "EndGame"},
      {kKeyFunctionSceneStart, false, "Restart"},
      {kKeyFunctionPreviousScene, false, "Before"},
      {kKeyFunctionPreviousChoice, false, "Return"},
      {kKeyFunctionQuickSave, true, kQuickSaveButton},
      {kKeyFunctionQuickLoad, true, kQuickLoadButton},
  };
  for (const CKeyAction& action : kActions) {
    if (action.function == function) {
      if (action.press) {
        Press(action.target);
      } else {
        FireEvent(action.target);
      }
      return true;
    }
  }
  return false;
}

bool CGameScreen::OnReadingInput(std::int32_t function, bool leftClick) {
  // The Auto button handles a click on itself.
  if (leftClick && IsHitUnder(kAutoButton, true)) {
    return false;
  }
  if (GetGameConfig().IsAutoShortSkip && autoMode_ == 2) {
    // OK short-skips, the auto keys act as usual, every other key stops auto mode.
    if (function == kKeyFunctionAdvance) {
      FireEvent("ShortSkip");
    } else if (function == kKeyFunctionAuto || function == kKeyFunctionAutoFast || function == kKeyFunctionAutoSlow) {
      HandleReadingKey(function);
    } else {
      FireEvent("Cancel");
    }
    return true;
  }
  if (function == kKeyFunctionAdvance) {
    FireEvent(autoMode_ == 1 ? "ShortSkip" : "OK");
    return true;
  }
  if (function == kKeyFunctionSkip) {
    if (GetGameConfig().IsFullSkip || messageRead_) {
      Press(kSkipButton);
    } else {
      FireEvent("Cancel");
    }
    return true;
  }
  return HandleReadingKey(function);
}

bool CGameScreen::OnSkippingInput(std::int32_t function, bool /*leftClick*/) {
  if (function == kKeyFunctionUnassigned) {
    return false;
  }
  const bool autoKey =
      function == kKeyFunctionAuto || function == kKeyFunctionAutoFast || function == kKeyFunctionAutoSlow;
  FireEvent(autoKey ? "Cancel" : "Manual");
  return true;
}

bool CGameScreen::OnChoosingInput(std::int32_t function, bool leftClick) {
  if (leftClick && IsHitUnder(kAutoButton, true)) {
    return false;
  }
  if (function == kKeyFunctionAdvance) {
    // In normal mode the choice takes the click.
    if (autoMode_ == 1) {
      return false;
    }
    FireEvent("Cancel");
    return true;
  }
  if (function == kKeyFunctionSkip) {
    FireEvent("Cancel");
    return true;
  }
  return HandleReadingKey(function);
}

bool CGameScreen::OnSystemMenuInput(std::int32_t function, bool /*leftClick*/) {
  if (function == kKeyFunctionUnassigned) {
    return false;
  }
  if (GetGameConfig().IsMenuControl) {
    for (const CMenuKey& key : kMenuKeys) {
      if (key.function == function) {
        Press(key.item);
        return true;
      }
    }
    switch (function) {
      case kKeyFunctionSceneStart:
        FireEvent("Restart");
        return true;
      case kKeyFunctionPreviousScene:
        FireEvent("Before");
        return true;
      case kKeyFunctionPreviousChoice:
        FireEvent("Return");
        return true;
      case kKeyFunctionQuickLoad:
        FireEvent("QuickLoad");
        return true;
      default:
        break;
    }
  }
  if (GetRoot().ExistsByPath(kMenuExit)) {
    Press(kMenuExit);
  } else {
    FireEvent("Cancel");
  }
  return true;
}

bool CGameScreen::OnHiddenInput(std::int32_t function, bool /*leftClick*/) {
  if (function == kKeyFunctionUnassigned) {
    return false;
  }
  FireEvent("Cancel");
  return true;
}

bool CGameScreen::OnConfirmInput(std::int32_t function, bool leftClick) {
  if (leftClick && IsHitUnder(kCaution, true)) {
    return false;
  }
  if (function == kKeyFunctionUnassigned) {
    return false;
  }
  Press(kCautionNo);
  return true;
}

bool CGameScreen::OnLoadErrorInput(std::int32_t function, bool /*leftClick*/) {
  if (function == kKeyFunctionUnassigned) {
    return false;
  }
  FireEvent("OK");
  return true;
}

bool CGameScreen::IsDecideMessage(std::int32_t message) {
  // 1 and -1 stand for a wheel notch toward and away from the player; anything else is a window message.
  const CKeyMap& keys = GetKeyMap();
  std::int32_t function = kKeyFunctionUnassigned;
  if (message == 1) {
    function = keys.slots[kSlotWheelToward];
  } else if (message == -1) {
    function = keys.slots[kSlotWheelAway];
  } else {
    function = ClickFunctionOf(static_cast<std::uint32_t>(message));
  }
  return function == kKeyFunctionAdvance;
}

bool CGameScreen::IsDecideKey(std::int32_t virtualKey) { return GetKeyFunction(virtualKey) == kKeyFunctionAdvance; }

// ---- Control bar. ----

void CGameScreen::Request(const std::string& path, const char* request) {
  GetRoot().RequestByPath(path, CScriptCommand(request));
}

void CGameScreen::PressAutoButtonLook() {
  Request(kAutoButton, autoMode_ == 2 && GetAutoSpeed() >= 32.0 ? "ButtonPressLock" : "ButtonPressRelease");
}

void CGameScreen::UpdateSkipButton(bool allowShortSkipLocked) {
  const std::int32_t state = GetState();
  const bool skippable = GetGameConfig().IsFullSkip || messageRead_;
  const bool stateAllows = state == kGameReading || (allowShortSkipLocked && state == kGameShortSkipLocked);
  Request(kSkipButton, skippable && stateAllows ? "Enable" : "Disable");
}

void CGameScreen::UpdateControlBar(bool enabled, bool gameControls) {
  if (enabled) {
    Request(kAutoButton, "Enable");
    PressAutoButtonLook();
    UpdateSkipButton(true);
    Request(kSystemButton, "Enable");
    Request(kQuickSaveButton, CanQuickSave() ? "Enable" : "Disable");
    Request(kQuickLoadButton, HasQuickSave() ? "Enable" : "Disable");
    Request(kHideButton, "Enable");
  } else {
    Request(kAutoButton, "Enable");
    Request(kAutoButton, "ButtonPressRelease");
    for (const char* button : kBarButtons) {
      Request(button, "Disable");
    }
  }
  Request("Game", gameControls ? CSubStage::kReleaseRequest : CSubStage::kLockRequest);
}

void CGameScreen::WakeControlBar() {
  if (controlBarFaded_) {
    controlBarFaded_ = false;
    COpaqueAction fadeIn(kBarFadeInMs, nullptr, 1.0, false);
    GetRoot().AddActionByPath(kControlBar, &fadeIn);
  }
  idleTime_ = 0;
}

void CGameScreen::IdleFade(std::uint32_t ms) {
  const std::int32_t state = GetState();
  if (!GetGameConfig().IsHideControl) {
    idleTime_ = 0;
    return;
  }
  if (controlBarFaded_) {
    return;
  }
  if (state != kGameReading && state != kGameSkipping && state != kGameChoosing) {
    idleTime_ = 0;
    return;
  }
  const std::int64_t idle = static_cast<std::int64_t>(idleTime_) + ms;
  idleTime_ = static_cast<std::int32_t>(std::min<std::int64_t>(idle, std::numeric_limits<std::int32_t>::max()));
  if (idleTime_ > kIdleFadeAfterMs) {
    controlBarFaded_ = true;
    COpaqueAction fadeOut(kBarFadeOutMs, nullptr, 0.0, false);
    GetRoot().AddActionByPath(kControlBar, &fadeOut);
  }
}

// ---- Entering and leaving states. ----

std::int32_t CGameScreen::OnEnterState(std::int32_t state) {
  switch (state) {
    case kGameReading:
      EnterReading();
      break;
    case kGameSkipping:
      UpdateControlBar(false, true);
      ShowLayers(true, true, true);
      SetRelativeSpeed(256.0);
      break;
    case kGameChoosing:
      UpdateControlBar(true, true);
      ShowLayers(true, true, true);
      SetAbsoluteSpeed(1.0);
      Request(kSkipButton, "Disable");
      // The choice takes the keys: one light for the keyboard.
      ReturnKeysToText(false);
      break;
    case kGameControlDisabled:
      UpdateControlBar(false, true);
      ShowLayers(true, true, !hideControlBar_);
      SetAbsoluteSpeed(1.0);
      autoSkipSuppressed_ = false;
      waitKeyAllowed_ = false;
      if (CSubStage* game = GetGameLayer()) {
        game->SkipKeyWait();
      }
      break;
    case kGameHidden:
    case kGameSystemMenu:
    case kGameConfirmGoTitle:
    case kGameConfirmEndGame:
    case kGameConfirmRestart:
    case kGameConfirmBefore:
    case kGameConfirmReturn:
    case kGameConfirmQuickLoad:
      UpdateControlBar(false, false);
      ShowLayers(true, true, true);
      StopSpeed();
      break;
    case kGameShortSkipLocked:
      UpdateControlBar(true, true);
      ShowLayers(true, true, true);
      SetAbsoluteSpeed(256.0);
      for (const char* button : kBarButtons) {
        Request(button, "#Lock");
      }
      break;
    case kGameGoingToTitle:
      StopSpeed();
      ReturnBelow("GoTitle");
      break;
    case kGameEndingGame:
      StopSpeed();
      if (CWindow* window = GetCurrentWindow()) {
        platform::GetWindowSystem().SendMessage(window->GetHWND(), platform::WM_CLOSE, 0, 0);
      }
      break;
    case kGameRestarting:
    case kGameGoingBefore:
    case kGameReturning:
    case kGameQuickLoading:
      LeaveForGameFlow(state);
      break;
    case kGameInSaveScreen:
      DrawSaveThumbnail();
      PushSubScreen(state);
      break;
    case kGameInLoadScreen:
    case kGameInBackLogScreen:
    case kGameInConfigScreen:
      PushSubScreen(state);
      break;
    case kGameExiting:
      StopSpeed();
      ReturnBelow("AdvEnd");
      break;
    default:
      break;
  }
  return state;
}

void CGameScreen::OnLeaveState(std::int32_t state) {
  if (state == kGameShortSkipLocked) {
    for (const char* button : kBarButtons) {
      Request(button, "#Unlock");
    }
  }
}

void CGameScreen::PushSubScreen(std::int32_t state) {
  GameSubScreen kind = GameSubScreen::kConfig;
  const char* endLabel = "ConfigEnd";
  switch (state) {
    case kGameInSaveScreen:
      kind = GameSubScreen::kSave;
      endLabel = "SaveEnd";
      break;
    case kGameInLoadScreen:
      kind = GameSubScreen::kLoad;
      endLabel = "LoadEnd";
      break;
    case kGameInBackLogScreen:
      kind = GameSubScreen::kBackLog;
      endLabel = "BackLogEnd";
      break;
    default:
      break;
  }
  std::unique_ptr<CScene> screen = MakeSubScreen(kind, CaptureScreen());
  if (screen == nullptr) {
    // Nothing to push: back as if the sub-screen had returned at once.
    PopStateWithScript(endLabel);
    return;
  }
  // The menu stays on show over the sub-screen and comes back with the return.
  AddSharedDecor("System/Menu/Items", "Menu", true);
  AddSharedDecor("System/Menu/Frame", "Frame", true);
  PushScene(std::move(screen));
}
