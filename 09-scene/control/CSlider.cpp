/*
 * Keeps an integer value within a range and places the child node "Head" along the track to show
 * it. Keys, wheel, pointer and script requests all end in SetValue, which says whether the value
 * changed; the callers then raise the events, so SetValue itself is silent. A press starts in
 * PressTest on "Head" or "Bar", follows mouse moves through DragStep and ends in EndPress with an
 * event, or in DropPress without one. Hover and keyboard focus share headFocused_, so the head
 * looks the same whichever of them lit it.
 */
#include "09-scene/control/CSlider.h"

#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/misc/NamePath.h"
#include "05-script/ScriptEngineServices.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/control/ControlInput.h"
#include "09-scene/control/LockRequests.h"
#include "09-scene/control/SliderTrack.h"
#include "09-scene/node/HandlerReference.h"

namespace {

constexpr int kSliderFileId = 20091;
constexpr int kNotifyKindLine = 1;
// From this script version on the change event also carries the range.
constexpr std::int32_t kRangeInEventVersion = 600;

// Steps are added in 64 bits and cut back here, so a step near the limit stops there instead of
// wrapping: 2147483600 + 100 gives 2147483647.
std::int32_t SaturateToInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

bool VisitRequest(CNodeBase* node, void* context) {
  node->Request(*static_cast<const CScriptCommand*>(context));
  return true;
}

}  // namespace

CSlider::CSlider(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation,
                 bool tabStop, std::int32_t tabOrder, CScriptValue notify, const CSliderRange& range)
    : CControl(x, y, depth, std::move(scriptPath), std::move(creation), tabStop, tabOrder),
      notify_(std::move(notify)),
      range_(range) {}

// Only the target and the range are copied. Value, press and focus stay behind, and Reset gives
// the copy its value from initValue.
CSlider::CSlider(const CSlider& other) : CControl(other), notify_(other.notify_), range_(other.range_) {}

CSlider::~CSlider() { DropPress(); }

std::unique_ptr<CNodeBase> CSlider::Clone() const { return std::make_unique<CSlider>(*this); }

// ---- Value. ----

bool CSlider::SetValue(std::int32_t value, bool force) {
  // The clamp comes last, so the result lies in the range whatever the pitch made of it.
  value = ClampToRange(StepToPitch(value, range_.pitch), range_.minValue, range_.maxValue);
  if (!force && value == value_) {
    return false;
  }
  value_ = value;
  CNodeBase* head = FindByPath("Head");
  // The value is already stored here, but with no head or an empty range the result is false, so
  // callers raise no change event. The subtraction needs 64 bits: from -2000000000 to 2000000000
  // the span is 4000000000.
  if (head == nullptr || std::int64_t{range_.maxValue} - range_.minValue <= 0) {
    return false;
  }
  const double offset = HeadOffset(value, range_.minValue, range_.maxValue, range_.trackLength);
  if (range_.vertical) {
    head->SetPosition(head->GetPosX(), offset);
  } else {
    head->SetPosition(offset, head->GetPosY());
  }
  // The head has moved, so what lies under a resting pointer may differ now.
  hover_.AskRetest();
  return true;
}

void CSlider::SetRange(std::int32_t minValue, std::int32_t maxValue, std::int32_t pitch, std::int32_t page,
                       std::int32_t snap, std::int32_t trackLength, std::int32_t value) {
  range_.minValue = minValue;
  range_.maxValue = maxValue;
  range_.pitch = pitch;
  range_.page = page;
  range_.snap = snap;
  range_.trackLength = trackLength;
  range_.initValue = value;
  value_ = value;
  // Forced, because value_ already equals the new value and the head must still move to its place
  // on the new track. No event is raised.
  SetValue(value, true);
}

void CSlider::Step(std::int64_t delta, const char* event) {
  if (!enabled_) {
    return;
  }
  // At an end of the range the value does not change, so neither the step's own event nor the
  // change event goes out.
  if (SetValue(SaturateToInt32(value_ + delta), false)) {
    SendEvent(event);
    RaiseChanged();
  }
}

void CSlider::StepByWheel(std::int32_t notches) {
  if (!enabled_) {
    return;
  }
  // Turning forward lowers the value: from 50 with a pitch of 5, two notches ask for 40, or for 60
  // when reversed.
  const std::int64_t turned = range_.reverse ? -std::int64_t{notches} : notches;
  if (SetValue(SaturateToInt32(value_ - std::int64_t{range_.pitch} * turned), false)) {
    RaiseChanged();
  }
}

// ---- Events. ----

void CSlider::Notify(const CScriptCommand& event) {
  if (notify_.GetKind() == kKindString) {
    RequestByPath(notify_.GetString(), event);
    return;
  }
  if (!IsHandlerReference(notify_.GetType())) {
    RaiseInternalError(kSliderFileId, kNotifyKindLine);
  }
  // The cast only gets the event through the untyped context; VisitRequest reads it as const
  // again.
  ForEachHandlerReference(VisitRequest, notify_, const_cast<CScriptCommand*>(&event));
}

void CSlider::RaiseChanged() {
  CScriptCommand event("OnSlider_Changed");
  event.AddString("name", GetName());
  event.AddInt("value", value_);
  if (GetStageScriptVersion() >= kRangeInEventVersion) {
    event.AddInt("min", range_.minValue);
    event.AddInt("max", range_.maxValue);
  }
  Notify(event);
}

// Raised just for changes made with the pointer on the head or bar, and before RaiseChanged. Keys,
// wheel and requests raise RaiseChanged alone.
void CSlider::RaiseChangedByControl() {
  CScriptCommand event("OnSlider_ChangedByControl");
  event.AddString("name", GetName());
  event.AddInt("value", value_);
  Notify(event);
}

// ---- Requests. ----

void CSlider::Request(const CScriptCommand& message) {
  if (TakeLockRequest(*this, message)) {
    return;
  }
  const std::string& name = message.GetName();
  if (name == "Enable") {
    if (!enabled_) {
      enabled_ = true;
      SendEvent("OnSlider_Enable");
      hover_.AskRetest();
    }
  } else if (name == "Disable") {
    // The bar's hover ends without its leave event. headFocused_ stays, so that KillFocus can
    // still report the head's.
    barFocused_ = false;
    if (enabled_) {
      enabled_ = false;
      CallLabelIfPresent("OnSlider_Disable");
    }
  } else if (name == "Dec") {
    Step(-std::int64_t{range_.pitch}, "OnSlider_LineDec");
  } else if (name == "Inc") {
    Step(range_.pitch, "OnSlider_LineInc");
  } else if (name == "PageUp" || name == "PageDec") {
    // These names ignore reverse: "PageUp" lowers the value here, while the Page Up key in
    // OnKeyDown raises it on a reversed slider.
    Step(-std::int64_t{range_.page}, "OnSlider_PageDec");
  } else if (name == "PageDown" || name == "PageInc") {
    Step(range_.page, "OnSlider_PageInc");
  } else if (name == "SetHead") {
    std::int32_t value = 0;
    message.GetArgs({CArgEntry::Int("value", value)});
    // Unlike the steps, this works on a disabled slider too and raises no event, so a handler may
    // set the head without setting off another change.
    SetValue(value, false);
  } else {
    CControl::Request(message);
  }
}

// ---- Mouse. ----

bool CSlider::IsReceptive() { return IsGloballyVisible() && enabled_ && !IsLocked() && IsTakingInput(); }

void CSlider::LocalPoint(std::int32_t x, std::int32_t y, double& localX, double& localY) {
  CTransform2D global;
  ComputeGlobalMatrix(global);
  localX = x;
  localY = y;
  InverseTransformPoint(global, localX, localY);
}

bool CSlider::TrackValueAt(std::int32_t x, std::int32_t y, bool withGrab, std::int32_t& value) {
  double localX = 0.0;
  double localY = 0.0;
  LocalPoint(x, y, localX, localY);
  double p = range_.vertical ? localY : localX;
  if (withGrab) {
    // Taking off the grab offset keeps the head from jumping to the pointer: gripped at 46 with
    // the head at 40, the offset is 6, and a pointer at 66 gives track point 60.
    p -= range_.vertical ? grabY_ : grabX_;
  }
  return ValueAtTrackPoint(p, range_.minValue, range_.maxValue, range_.trackLength, value);
}

void CSlider::DragStep() {
  std::int32_t x = 0;
  std::int32_t y = 0;
  GetCursorPoint(x, y);
  std::int32_t value = 0;
  // A bar press is followed here as well, but without the grab offset, so the value goes to the
  // point under the pointer.
  if (TrackValueAt(x, y, headDragging_, value) && SetValue(value, false)) {
    RaiseChangedByControl();
    RaiseChanged();
  }
}

void CSlider::BeginDrag(std::int32_t x, std::int32_t y) {
  headDragging_ = true;
  CaptureControlMouse();
  double localX = 0.0;
  double localY = 0.0;
  LocalPoint(x, y, localX, localY);
  grabX_ = 0.0;
  grabY_ = 0.0;
  // The offset is measured before the event below, and DragStep needs it. Without a head it stays
  // zero.
  if (CNodeBase* head = FindByPath("Head")) {
    grabX_ = localX - head->GetPosX();
    grabY_ = localY - head->GetPosY();
  }
  SendEvent("OnSlider_HeadDown");
  DragStep();
}

void CSlider::BeginBarPress(std::int32_t x, std::int32_t y) {
  barPressing_ = true;
  CaptureControlMouse();
  SendEvent("OnSlider_BarDown");
  std::int32_t value = 0;
  // Only this first jump is rounded to snap; later moves of the same press go through DragStep,
  // which does not round to it.
  if (TrackValueAt(x, y, false, value) && SetValue(SnapToStep(value, range_.snap), false)) {
    RaiseChangedByControl();
    RaiseChanged();
  }
}

bool CSlider::PressTest(std::uint32_t message, std::int32_t x, std::int32_t y) {
  // While one press is held, another button starts nothing, so the head and the bar are never
  // pressed together.
  if (!IsDecideMessage(static_cast<std::int32_t>(message)) || !IsReceptive() || headDragging_ || barPressing_) {
    return false;
  }
  const std::string own = GetPath();
  const std::string picked = PickStagePathAt(*this, x, y);
  if (IsPathUnder(own + "/Head", picked)) {
    BeginDrag(x, y);
    return true;
  }
  if (IsPathUnder(own + "/Bar", picked)) {
    BeginBarPress(x, y);
    return true;
  }
  return false;
}

// Any button's release ends the press, not just that of the button that began it. The flags fall
// before the mouse is released and the event is sent, so a call from within finds no press and
// returns. A hidden, disabled or locked slider still ends its press, but without the event.
void CSlider::EndPress() {
  const char* event = nullptr;
  if (headDragging_) {
    headDragging_ = false;
    event = "OnSlider_HeadUp";
  } else if (barPressing_) {
    barPressing_ = false;
    event = "OnSlider_BarUp";
  } else {
    return;
  }
  hover_.AskRetest();
  ReleaseControlMouse();
  if (IsGloballyVisible() && enabled_ && !IsLocked()) {
    SendEvent(event);
  }
}

// The quiet end, for a slider that is going away or being switched off: the mouse capture must not
// outlive the press, and no script is called.
void CSlider::DropPress() {
  if (headDragging_ || barPressing_) {
    headDragging_ = false;
    barPressing_ = false;
    ReleaseControlMouse();
  }
}

void CSlider::HoverTest() {
  // A captured mouse stops the test, so the head stays lit during a drag even when the pointer
  // slips off it.
  if (!IsTakingInput() || !enabled_ || IsLocked() || GetStage() == nullptr || IsMouseCaptured() || IsPointerPaused()) {
    return;
  }
  hover_.Run([&] {
    const std::string own = GetPath();
    const std::string under = PickStagePathUnderCursor(*this);
    const bool onHead = IsPathUnder(own + "/Head", under);
    const bool onBar = IsPathUnder(own + "/Bar", under);
    CFocusManager* manager = GetFocusNavigator();
    // Both leave steps come before both enter steps, so moving from bar to head gives
    // "OnSlider_BarUnFocus" and then "OnSlider_HeadFocus". In the other order, ReleaseFocus would
    // take away the focus just set. As headFocused_ is also set by the keyboard, a test with the
    // pointer elsewhere ends a keyboard focus too.
    if (!onHead && headFocused_) {
      if (manager != nullptr) {
        manager->ReleaseFocus(this);
      }
      SendEvent("OnSlider_HeadUnFocus");
      headFocused_ = false;
    }
    if (!onBar && barFocused_) {
      if (manager != nullptr) {
        manager->ReleaseFocus(this);
      }
      SendEvent("OnSlider_BarUnFocus");
      barFocused_ = false;
    }
    if (onHead && !headFocused_) {
      if (manager != nullptr) {
        manager->SetFocus(this);
      }
      SendEvent("OnSlider_HeadFocus");
      headFocused_ = true;
    }
    if (onBar && !barFocused_) {
      if (manager != nullptr) {
        manager->SetFocus(this);
      }
      SendEvent("OnSlider_BarFocus");
      barFocused_ = true;
    }
  });
}

int CSlider::OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                             platform::LPARAM lParam) {
  switch (message) {
    case platform::WM_ACTIVATE:
    case platform::WM_ACTIVATEAPP:
      // A press does not survive a change of activation, since its button release may go to
      // another window.
      EndPress();
      hover_.AskRetest();
      break;
    case platform::WM_MOUSEMOVE:
      if (IsReceptive()) {
        if (headDragging_ || barPressing_) {
          DragStep();
        } else {
          HoverTest();
        }
      }
      break;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: {
      const auto bits = static_cast<std::uint32_t>(lParam);
      // Each half is read as signed, because a captured mouse can lie left of or above the window:
      // a low word of 0xFFFF means -1, not 65535.
      return PressTest(message, static_cast<std::int16_t>(bits & 0xFFFFu), static_cast<std::int16_t>(bits >> 16)) ? 1
                                                                                                                  : 0;
    }
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONUP:
      EndPress();
      break;
    case platform::WM_MOUSEWHEEL:
      if (IsReceptive() && (headFocused_ || barFocused_)) {
        const auto delta = static_cast<std::int16_t>((static_cast<std::uint32_t>(wParam) >> 16) & 0xFFFFu);
        // One notch is 120 and the division drops the rest: -240 gives -2 notches and 60 gives
        // none, yet the message is taken either way.
        StepByWheel(delta / 120);
        return 1;
      }
      break;
    default:
      break;
  }
  return CControl::OnWindowMessage(window, message, wParam, lParam);
}

// ---- Keys. ----

bool CSlider::IsFocusable() { return CControl::IsFocusable() && enabled_; }

// Focus from the manager shows as the head's. If the pointer has already lit the head, no second
// event goes out.
void CSlider::SetFocus() {
  if (!headFocused_) {
    headFocused_ = true;
    SendEvent("OnSlider_HeadFocus");
  }
}

void CSlider::KillFocus() {
  if (headFocused_) {
    headFocused_ = false;
    SendEvent("OnSlider_HeadUnFocus");
  }
}

bool CSlider::OnKeyDown(CFocusManager& manager, std::int32_t key) {
  // The neighbour list comes first, so a key it uses moves the focus and does not change the
  // value.
  if (FollowNeighbours(manager, key)) {
    return true;
  }
  if (!IsFocusable()) {
    return false;
  }
  const bool arrow =
      key == platform::VK_LEFT || key == platform::VK_UP || key == platform::VK_RIGHT || key == platform::VK_DOWN;
  // Shift with an arrow moves the focus instead.
  if (arrow && GetScriptEngineServices().IsAsyncKeyDown(platform::VK_SHIFT)) {
    return false;
  }
  const bool pageUp = key == platform::VK_PRIOR;
  const bool pageDown = key == platform::VK_NEXT;
  if (pageUp || pageDown) {
    // True for Page Up on a normal slider and for Page Down on a reversed one; both lower the
    // value. The arrows below ignore reverse.
    if (pageUp != range_.reverse) {
      Step(-std::int64_t{range_.page}, "OnSlider_PageDec");
    } else {
      Step(range_.page, "OnSlider_PageInc");
    }
    return true;
  }
  const std::int32_t decKey = range_.vertical ? platform::VK_UP : platform::VK_LEFT;
  const std::int32_t incKey = range_.vertical ? platform::VK_DOWN : platform::VK_RIGHT;
  // The key is taken even at the end of the range, so holding an arrow does not carry the focus
  // off the slider. Arrows across the track are not taken here and stay free to move the focus.
  if (key == decKey) {
    Step(-std::int64_t{range_.pitch}, "OnSlider_LineDec");
    return true;
  }
  if (key == incKey) {
    Step(range_.pitch, "OnSlider_LineInc");
    return true;
  }
  // Enter and Space change nothing here but are swallowed.
  return IsPressKey(key);
}

// ---- Groups and node. ----

void CSlider::Deactivate() {
  CControl::Deactivate();
  DropPress();
}

void CSlider::Activate() {
  hover_.AskRetest();
  CControl::Activate();
}

void CSlider::Reset() {
  enabled_ = true;
  headDragging_ = false;
  barPressing_ = false;
  headFocused_ = false;
  barFocused_ = false;
  hover_.Clear();
  value_ = range_.initValue;
  CControl::Reset();
  // Forced, because value_ was set above and an unforced call could return before placing the
  // head. "OnSlider_Create" follows, so its handler finds the value and the head in place.
  SetValue(value_, true);
  SendEvent("OnSlider_Create");
}

void CSlider::Finalize() {
  DropPress();
  CControl::Finalize();
}

void CSlider::StopAllActions() {
  if (IsStarted()) {
    DropPress();
  }
  CControl::StopAllActions();
}

void CSlider::Suspend() {
  DropPress();
  CControl::Suspend();
}

void CSlider::Resume() {
  hover_.AskRetest();
  CControl::Resume();
}

void CSlider::UpdateActions(std::uint32_t ms) {
  // The request is cleared after the test, so one that a hover handler causes, for instance by
  // moving the head with "SetHead", is dropped and not run again in the next update.
  hover_.RunRequested(CHoverGuard::ClearRequest::kAfterTest, [this] { HoverTest(); });
  CControl::UpdateActions(ms);
}
