/*
 * Turns the pointer's crossing of a plain area into script events. A mouse move tests at once;
 * other changes ask hover_ for a test, which the next UpdateActions runs. Events are sent as
 * requests to the node itself, so Request decides whether they get through: while the area is
 * disabled they stop there. A new area starts disabled and is switched on by Reset.
 */
#include "09-scene/control/CHit.h"

#include "09-scene/control/ControlInput.h"
#include "09-scene/control/HitArea.h"
#include "09-scene/control/LockRequests.h"
#include "09-scene/node/AreaHitTest.h"

CHit::CHit(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
           CPath scriptPath, CScriptCommand creation, bool hold)
    : CObjectNode(x, y, depth, std::move(scriptPath), std::move(creation)),
      width_(width),
      height_(height),
      hold_(hold) {}

CHit::CHit(const CHit& other)
    : CObjectNode(other),
      width_(other.width_),
      height_(other.height_),
      enabled_(other.enabled_),
      focused_(other.focused_),
      hover_(other.hover_),
      hold_(other.hold_) {}

std::unique_ptr<CNodeBase> CHit::Clone() const { return std::make_unique<CHit>(*this); }

void CHit::Reset() {
  focused_ = false;
  hover_.Clear();
  enabled_ = true;
  CObjectNode::Reset();
}

// The flag changes before the event goes out, so a handler that sends "Focus" again, or a further
// test inside the area, raises no second event.
void CHit::FocusTransition() {
  if (!focused_) {
    focused_ = true;
    SendEvent("OnHit_Focus");
  }
}

void CHit::UnFocusTransition() {
  if (focused_) {
    focused_ = false;
    SendEvent("OnHit_UnFocus");
  }
}

void CHit::Request(const CScriptCommand& message) {
  if (TakeLockRequest(*this, message)) {
    return;
  }
  const std::string& name = message.GetName();
  if (name == "Enable") {
    if (!enabled_) {
      enabled_ = true;
      hover_.AskRetest();
      SendEvent("OnHit_Enable");
    }
  } else if (name == "Disable") {
    if (enabled_) {
      enabled_ = false;
      // Raised after the flag went: the label is called directly.
      if (HasLabel("OnHit_Disable")) {
        // Sent through Request, the event would be dropped, since enabled_ is already false.
        CallHandler(CScriptCommand("OnHit_Disable"));
      }
    }
  } else if (name == "Focus") {
    FocusTransition();
  } else if (name == "UnFocus") {
    UnFocusTransition();
  } else if (name == "HoverTest") {
    HoverTest();
  } else if (enabled_) {
    // "Focus", "UnFocus" and "HoverTest" are handled above even while disabled, so "UnFocus" still
    // clears the flag then, though its event ends here.
    CObjectNode::Request(message);
  }
}

void CHit::HoverTest() {
  // When no test can run, focused_ keeps its last state; it does not count as the pointer leaving.
  if (!IsGloballyVisible() || !enabled_ || IsLocked() || GetStage() == nullptr || IsPointerPaused() ||
      GetCreationCommand().GetName().empty() || IsInputLocked()) {
    return;
  }
  hover_.Run([&] {
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    GetCursorPoint(cursorX, cursorY);
    CTransform2D screen;
    ComputeScreenMatrix(screen);
    double x = cursorX;
    double y = cursorY;
    InverseTransformPoint(screen, x, y);
    // An area that is inactive, invisible or without a hit mode counts as outside, so a lit one
    // gets its leave event. The point is local by now: for an unscaled 100 by 40 area with its
    // corner at (200, 50), the cursor at (230, 60) becomes (30, 10), which is inside.
    const bool inside = GetHitMode() != kHitNone && IsActive() && screen.IsVisible() &&
                        HitAreaContains(GetHitMode(), width_, height_, x, y);
    if (inside) {
      FocusTransition();
    } else {
      UnFocusTransition();
    }
  });
}

int CHit::OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                          platform::LPARAM lParam) {
  if (message == platform::WM_ACTIVATE || message == platform::WM_ACTIVATEAPP) {
    hover_.AskRetest();
  } else if (message == platform::WM_MOUSEMOVE) {
    HoverTest();
  }
  return CObjectNode::OnWindowMessage(window, message, wParam, lParam);
}

void CHit::Suspend() {
  UnFocusTransition();
  CObjectNode::Suspend();
}

void CHit::Resume() {
  hover_.AskRetest();
  CObjectNode::Resume();
}

void CHit::Prepare(const CTransform2D& parentMatrix) {
  CObjectNode::Prepare(parentMatrix);
  if (IsAnyChildDirty()) {
    hover_.AskRetest();
  }
}

void CHit::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

void CHit::GetLocalRect(CRect* rect) { *rect = CRect{0, 0, width_, height_}; }

bool CHit::IsHitEnabled(const CTransform2D& parentMatrix) {
  if (GetHitMode() == kHitNone || !IsActive()) {
    return false;
  }
  return PaintMatrix(parentMatrix).IsVisible();
}

bool CHit::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  CTransform2D transform;
  // Without hold, only a forced pick can hit the area, and that one takes the whole rectangle
  // whatever the hit mode.
  if ((!force && !hold_) || !TakeLocalHitPoint(*this, parentMatrix, force, transform, x, y)) {
    return false;
  }
  return HitAreaContains(force ? kHitRect : GetHitMode(), width_, height_, x, y);
}

void CHit::UpdateActions(std::uint32_t ms) {
  // Clearing first keeps a retest that a handler asks for, as "Enable" does, for the next update.
  // With the keyboard in use the request is dropped untested, and the next mouse move tests
  // instead.
  hover_.RunRequested(CHoverGuard::ClearRequest::kBeforeTest, [this] { HoverTest(); });
  CObjectNode::UpdateActions(ms);
}
