/*
 * Turns mouse messages, keys and script requests into changes of four flags: enabled, held,
 * focused and press-locked. The inputs meet in a few state changes such as Down, Up and Focus,
 * which test their conditions, set the flags and then raise an event. An event comes back through
 * Request, which passes it on to the control only while the button is enabled, so the order of
 * flag and event matters. Changes that may leave the hover out of date ask for a retest, which
 * UpdateActions runs before it counts the auto-repeats of a held button.
 */
#include "09-scene/control/CButton.h"

#include "01-platform/Clock.h"
#include "02-base/misc/NamePath.h"
#include "09-scene/control/ButtonRepeat.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/control/ControlInput.h"
#include "09-scene/control/LockRequests.h"

namespace {

// Scripts of this version know the events by their short names, and hover by the path's beginning.
constexpr std::int32_t kShortNameVersion = 100;

}  // namespace

CButton::CButton(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation,
                 bool tabStop, std::int32_t tabOrder, std::int32_t pressBegin, std::int32_t pressCycle)
    : CControl(x, y, depth, std::move(scriptPath), std::move(creation), tabStop, tabOrder),
      pressBegin_(pressBegin),
      pressCycle_(pressCycle) {}

CButton::CButton(const CButton& other)
    : CControl(other), pressBegin_(other.pressBegin_), pressCycle_(other.pressCycle_) {}

// Down captured the mouse for the hold, so a button destroyed in mid-press has to give it back.
CButton::~CButton() {
  if (held_) {
    DropHold();
  }
}

std::unique_ptr<CNodeBase> CButton::Clone() const { return std::make_unique<CButton>(*this); }

void CButton::DropHold() {
  held_ = false;
  ReleaseControlMouse();
}

// ---- Events. ----

void CButton::Raise(const char* longName, const char* shortName) {
  // An event without a short name keeps its long one in scripts of either kind.
  SendEvent(shortName != nullptr && GetStageScriptVersion() == kShortNameVersion ? shortName : longName);
}

void CButton::RaiseCreate() { Raise("OnButton_Create", nullptr); }
void CButton::RaiseDestroy() { Raise("OnButton_Destroy", nullptr); }
void CButton::RaiseEnable() { Raise("OnButton_Enable", "OnEnable"); }
void CButton::RaiseFocus() { Raise("OnButton_Focus", "OnHover"); }
void CButton::RaiseUnFocus() { Raise("OnButton_UnFocus", "OnOutside"); }
void CButton::RaiseDown() { Raise("OnButton_Down", "OnDown"); }
void CButton::RaiseUp() { Raise("OnButton_Up", "OnUp"); }
void CButton::RaisePress() { Raise("OnButton_Press", nullptr); }
void CButton::RaisePressLock() { Raise("OnButton_PressLock", nullptr); }
void CButton::RaisePressRelease() { Raise("OnButton_PressRelease", nullptr); }

// ---- State changes. ----

void CButton::Down() {
  // The held_ test makes a second press during a hold do nothing, whether it comes from the mouse,
  // a key or a request.
  if (!CanChange() || held_) {
    return;
  }
  held_ = true;
  downTime_ = platform::MonotonicMs();
  // Each press counts its repeats from zero. With an old count of 5 left in place, the new hold
  // would stay silent until its sixth repeat was due.
  repeatCount_ = 0;
  CaptureControlMouse();
  RaiseDown();
}

void CButton::Up() {
  if (!held_) {
    return;
  }
  // The hold ends even if the button was locked in the meantime; only the event and the hover
  // retest depend on CanChange.
  DropHold();
  if (CanChange()) {
    hover_.AskRetest();
    RaiseUp();
  }
}

void CButton::Focus() {
  if (!CanChange() || focused_) {
    return;
  }
  if (GetStage() != nullptr) {
    if (CFocusManager* manager = GetFocusNavigator()) {
      manager->SetFocus(this);
    }
  }
  focused_ = true;
  RaiseFocus();
}

void CButton::UnFocus() {
  if (!CanChange() || !focused_) {
    return;
  }
  if (CFocusManager* manager = GetStage() != nullptr ? GetFocusNavigator() : nullptr) {
    manager->ReleaseFocus(this);
  }
  focused_ = false;
  RaiseUnFocus();
}

void CButton::PressLock() {
  if (!CanChange()) {
    return;
  }
  // Set before the event, so a second lock request fails CanChange and raises nothing. The focus
  // flag is cleared without an unfocus event and without telling the focus manager, which is what
  // lets PressRelease find out later whether the focus is still here.
  pressLocked_ = true;
  focused_ = false;
  if (held_) {
    DropHold();
  }
  RaisePressLock();
}

void CButton::PressRelease() {
  // CanChange cannot be used here, because it is false as long as the press lock is on.
  if (!enabled_ || IsLocked() || !pressLocked_) {
    return;
  }
  pressLocked_ = false;
  hover_.AskRetest();
  RaisePressRelease();
  CFocusManager* manager = GetStage() != nullptr ? GetFocusNavigator() : nullptr;
  // The manager may still name this button as the focused one although focused_ was cleared by the
  // lock. Focus then sets the flag again and raises the focus event.
  if (manager != nullptr && manager->GetFocus() == this) {
    Focus();
  }
}

void CButton::Enable() {
  if (IsLocked() || enabled_) {
    return;
  }
  // Must come before RaiseEnable: Request drops event names while enabled_ is false.
  enabled_ = true;
  hover_.AskRetest();
  RaiseEnable();
  CFocusManager* manager = GetStage() != nullptr ? GetFocusNavigator() : nullptr;
  if (manager != nullptr && manager->GetFocus() == this) {
    Focus();
  }
}

void CButton::Disable() {
  if (IsLocked() || !enabled_) {
    return;
  }
  focused_ = false;
  if (held_) {
    DropHold();
    if (!pressLocked_) {
      hover_.AskRetest();
    }
  }
  enabled_ = false;
  // Raised after the flag went: the label is called directly, not as an event.
  CallLabelIfPresent(GetStageScriptVersion() == kShortNameVersion ? "OnDisable" : "OnButton_Disable");
  OnDisabled();
}

// ---- Requests. ----

void CButton::Request(const CScriptCommand& message) {
  if (TakeLockRequest(*this, message)) {
    return;
  }
  const std::string& name = message.GetName();
  if (name == "Enable") {
    Enable();
  } else if (name == "Disable") {
    Disable();
  } else if (name == "ButtonPush") {
    // If Down is refused, nothing is held and Up does nothing either. On a button already held,
    // Down is skipped and Up ends the existing hold.
    Down();
    Up();
  } else if (name == "ButtonDown") {
    Down();
  } else if (name == "ButtonUp") {
    Up();
  } else if (name == "ButtonFocus") {
    Focus();
  } else if (name == "ButtonUnFocus") {
    UnFocus();
  } else if (name == "ButtonPressLock") {
    PressLock();
  } else if (name == "ButtonPressRelease") {
    PressRelease();
  } else if (name == "HoverTest") {
    // Names not matched above, the button's own events among them, reach the script handling of
    // the base only while the button is enabled.
    HoverTest();
  } else if (enabled_) {
    CControl::Request(message);
  }
}

// ---- Mouse. ----

bool CButton::PressTest(std::uint32_t message, std::int32_t x, std::int32_t y) {
  if (!IsDecideMessage(static_cast<std::int32_t>(message))) {
    return false;
  }
  if (!IsTakingInput() || held_ || !CanChange() || !IsGloballyVisible()) {
    return false;
  }
  // The pictures are nodes under the button, so the pick may return one of them; a path below the
  // button's own counts as a hit.
  if (!IsPathUnder(GetPath(), PickStagePathAt(*this, x, y))) {
    return false;
  }
  Down();
  return true;
}

void CButton::HoverTest() {
  const bool oldScript = GetStageScriptVersion() == kShortNameVersion;
  // A captured mouse stops the test, so the hover stays as it is during a press, and Up asks for a
  // retest afterwards. Old scripts get the hover even on a button that is not visible.
  if (!IsTakingInput() || (!oldScript && !IsGloballyVisible()) || !CanChange() || GetStage() == nullptr ||
      IsMouseCaptured() || IsPointerPaused() || IsInputLocked()) {
    return;
  }
  hover_.Run([&] {
    const std::string own = GetPath();
    const std::string under = PickStagePathUnderCursor(*this);
    // The old rule compares plain text: "/menu/b1" also matches "/menu/b10". An empty own path
    // would be the beginning of any text, so it is ruled out first.
    const bool inside = oldScript ? !own.empty() && under.rfind(own, 0) == 0 : IsPathUnder(own, under);
    // Focus and UnFocus return at once when the flag already has the wanted value, so running this
    // on every mouse move raises events only on a change.
    if (inside) {
      Focus();
    } else {
      UnFocus();
    }
  });
}

int CButton::OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                             platform::LPARAM lParam) {
  switch (message) {
    // Gaining and losing activation are treated alike: a hold ends, since its button-up message
    // may go to another window.
    case platform::WM_ACTIVATE:
    case platform::WM_ACTIVATEAPP:
      Up();
      hover_.AskRetest();
      break;
    case platform::WM_MOUSEMOVE:
      HoverTest();
      break;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: {
      // Each half is a signed 16-bit coordinate. The bits 0x0010FFFB give x = -5 and y = 16;
      // without the cast to int16_t, x would be 65531.
      const auto bits = static_cast<std::uint32_t>(lParam);
      return PressTest(message, static_cast<std::int16_t>(bits & 0xFFFFu), static_cast<std::int16_t>(bits >> 16)) ? 1
                                                                                                                  : 0;
    }
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONUP:
      Up();
      break;
    default:
      break;
  }
  return CControl::OnWindowMessage(window, message, wParam, lParam);
}

// ---- Keys. ----

bool CButton::IsFocusable() { return CControl::IsFocusable() && enabled_ && !pressLocked_; }

// Unlike Focus, this neither tests CanChange nor calls the manager; it only brings the flag and
// the event in line. KillFocus is its counterpart.
void CButton::SetFocus() {
  if (!focused_) {
    focused_ = true;
    RaiseFocus();
  }
}

void CButton::KillFocus() {
  if (focused_) {
    focused_ = false;
    RaiseUnFocus();
  }
}

bool CButton::OnKeyDown(CFocusManager& manager, std::int32_t key) {
  // The keyboard repeats key-down messages while a key stays down. The held_ test keeps them from
  // being new presses; repeats come from UpdateActions alone.
  if (IsFocusable() && !held_ && IsPressKey(key)) {
    Down();
    return true;
  }
  return FollowNeighbours(manager, key);
}

// Returns false even when the key ended a press, so the key-up is not reported as used.
bool CButton::OnKeyUp(std::int32_t key) {
  if (held_ && IsPressKey(key)) {
    Up();
  }
  return false;
}

// ---- Groups. ----

void CButton::Deactivate() {
  CControl::Deactivate();
  // The hold ends silently, without the up event.
  if (held_) {
    DropHold();
    if (CanChange()) {
      hover_.AskRetest();
    }
  }
}

void CButton::Activate() {
  hover_.AskRetest();
  CControl::Activate();
}

// ---- Node. ----

void CButton::Reset() {
  // The flags are set before the create event, which Request would drop while enabled_ is false.
  enabled_ = true;
  held_ = false;
  focused_ = false;
  pressLocked_ = false;
  hover_.Clear();
  CControl::Reset();
  RaiseCreate();
}

void CButton::Finalize() {
  // Raised first, while the control is still in its groups; the base call takes it out of them.
  RaiseDestroy();
  if (held_) {
    DropHold();
  }
  CControl::Finalize();
}

void CButton::StopAllActions() {
  if (IsStarted()) {
    OnStopped();
    if (held_) {
      DropHold();
    }
  }
  CControl::StopAllActions();
}

void CButton::Suspend() {
  if (held_) {
    DropHold();
  }
  CControl::Suspend();
}

void CButton::Resume() {
  hover_.AskRetest();
  CControl::Resume();
}

void CButton::Prepare(const CTransform2D& parentMatrix) {
  CControl::Prepare(parentMatrix);
  if (IsAnyChildDirty()) {
    hover_.AskRetest();
  }
}

void CButton::UpdateActions(std::uint32_t ms) {
  hover_.RunRequested(CHoverGuard::ClearRequest::kBeforeTest, [this] { HoverTest(); });
  CControl::UpdateActions(ms);
  if (held_ && pressBegin_ > 0) {
    // The time comes from the clock that Down read, not from ms. The count is already updated when
    // the labels run, so a press label that starts a new hold finds its own zeroed count intact.
    const int due = TakeDueRepeats(platform::MonotonicMs(), downTime_, pressBegin_, pressCycle_, repeatCount_);
    // A press label that lets the button go ends the run of missed presses.
    for (int i = 0; i < due && held_; ++i) {
      RaisePress();
    }
  }
}
