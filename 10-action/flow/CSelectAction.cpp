/*
 * Lets the user pick one of several named entries by mouse or keyboard while the script waits.
 * Start registers the action as a message listener and deactivates the context, the first Step
 * opens the choice, and messages then move the focus or choose. Choosing jumps by the entry's
 * offset, and a later Step asks the context to end the wait. Cancel reports the outcome,
 * unregisters and reactivates the context. The state gates this path, so messages count only while
 * choosing.
 */
#include "10-action/flow/CSelectAction.h"

#include <cmath>

#include "02-base/math/MathConstants.h"
#include "02-base/misc/NamePath.h"
#include "03-image/core/Transform2D.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/threads/CHandlerRef.h"

namespace {

// The signed halves of a message's point.
std::int32_t LowWord(platform::LPARAM value) { return static_cast<std::int16_t>(value & 0xFFFF); }
// The cast to 16 bits keeps the sign: 0xFFFF gives -1, not 65535, for a point left of or above the
// origin.
std::int32_t HighWord(platform::LPARAM value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

// |angle - direction| reduced into 0..360 and folded into 0..180.
double Deviation(double angle, double direction) {
  // For example, 350 against 10 differ by 340 and fold to 20, while 270 against -90 differ by 360
  // and give 0.
  double deviation = std::fmod(std::fabs(angle - direction), 360.0);
  return deviation > 180.0 ? 360.0 - deviation : deviation;
}

}  // namespace

// The listening flag is not taken over: the copy itself is not registered with the context, even
// though it shares the context pointer.
CSelectAction::CSelectAction(const CSelectAction& other)
    : CWaitingAction(other),
      CMessageListener(),
      state_(other.state_),
      focus_(other.focus_),
      root_(other.root_),
      context_(other.context_),
      windowActive_(other.windowActive_),
      entries_(other.entries_),
      up_(other.up_),
      down_(other.down_),
      left_(other.left_),
      right_(other.right_),
      wrap_(other.wrap_) {}

CSelectAction::~CSelectAction() {
  // Covers destruction without a Cancel, which would leave the context with a pointer to a dead
  // listener.
  if (listening_ && context_ != nullptr) {
    context_->RemoveMessageListener(this);
  }
}

std::string CSelectAction::DescribeFields() const {
  std::string text;
  for (const CSelectEntry& entry : entries_) {
    text += (text.empty() ? "\"" : " \"") + entry.name + "\":" + std::to_string(entry.offset);
  }
  return text;
}

void CSelectAction::SetDirections(bool up, bool down, bool left, bool right) {
  up_ = up;
  down_ = down;
  left_ = left;
  right_ = right;
}

void CSelectAction::Start(CScriptContext& context) {
  context_ = &context;
  state_ = kStarted;
  windowActive_ = GetScriptEngineServices().IsWindowActive();
  root_ = context.GetRootNode();
  context.SetActive(false);
  context.AddMessageListener(this, 0);
  listening_ = true;
  context.BeginSelect(this);
}

void CSelectAction::Step(std::uint32_t /*ms*/) {
  // Messages that arrive between Start and this first step are ignored, because HandleMessage
  // requires kChoosing.
  if (state_ == kStarted) {
    BeginChoice();
    state_ = kChoosing;
  } else if (state_ == kChosen && context_ != nullptr) {
    context_->CancelWait();
  }
}

void CSelectAction::Cancel() {
  if (context_ == nullptr) {
    return;
  }
  // Only a finished choice hands over the focused name; any other state is reported as a cancelled
  // select.
  if (state_ == kChosen) {
    context_->EndSelect(this, focus_);
  } else {
    context_->CancelSelect(this);
  }
  if (listening_) {
    context_->RemoveMessageListener(this);
    listening_ = false;
  }
  context_->SetActive(true);
}

void CSelectAction::Request(const std::string& path, const char* message) const {
  if (root_ != nullptr) {
    root_->RequestByPath(path, CScriptCommand(message));
  }
}

void CSelectAction::BeginChoice() {
  for (const CSelectEntry& entry : entries_) {
    Request(entry.name, "OnSelect_Begin");
  }
  if (!GetScriptEngineServices().IsKeyOperation()) {
    FocusUnderCursor();
  }
}

void CSelectAction::SetFocus(const std::string& name) {
  // Focusing the same entry again sends no requests, so repeated mouse moves over one entry stay
  // silent.
  if (name == focus_) {
    return;
  }
  if (!focus_.empty()) {
    Request(focus_, "OnSelect_UnFocus");
  }
  if (!name.empty()) {
    Request(name, "OnSelect_Focus");
  }
  focus_ = name;
}

std::string CSelectAction::HitTest(std::int32_t x, std::int32_t y) const {
  if (root_ == nullptr || context_ == nullptr || context_->IsInputLocked()) {
    return {};
  }
  std::string path;
  if (!root_->PickNode(x, y, CTransform2D(), false, path) || path.empty()) {
    return {};
  }
  // The longest matching name wins, so with entries "menu" and "menu/ok" a hit inside "menu/ok"
  // selects the inner one.
  const CSelectEntry* best = nullptr;
  for (const CSelectEntry& entry : entries_) {
    if (IsPathUnder(entry.name, path) && (best == nullptr || entry.name.size() > best->name.size())) {
      best = &entry;
    }
  }
  return best != nullptr ? best->name : std::string();
}

void CSelectAction::FocusUnderCursor() {
  std::int32_t x = 0;
  std::int32_t y = 0;
  GetScriptEngineServices().GetCursorPosLogical(x, y);
  SetFocus(HitTest(x, y));
}

void CSelectAction::FocusNext(bool backward) {
  if (entries_.empty()) {
    return;
  }
  if (focus_.empty()) {
    SetFocus(entries_.front().name);
    return;
  }
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].name == focus_) {
      // Adding count before subtracting keeps the unsigned index from wrapping below zero: with 3
      // entries, going back from 0 gives (0 + 3 - 1) % 3 = 2.
      SetFocus(entries_[(backward ? i + count - 1 : i + 1) % count].name);
      return;
    }
  }
}

// Angles are in degrees, with 0 to the right and 90 up. Without a focus, the first entry whose
// node exists gets it, whatever the angle.
void CSelectAction::MoveFocus(double angle) {
  if (state_ != kChoosing || root_ == nullptr) {
    return;
  }
  if (focus_.empty()) {
    for (const CSelectEntry& entry : entries_) {
      if (root_->ExistsByPath(entry.name)) {
        SetFocus(entry.name);
        return;
      }
    }
    return;
  }
  const CSelectEntry* focused = nullptr;
  for (const CSelectEntry& entry : entries_) {
    if (entry.name == focus_) {
      focused = &entry;
      break;
    }
  }
  // A focused entry whose node has gone has no position: nothing lies in any direction from it.
  if (focused == nullptr || !root_->ExistsByPath(focused->name)) {
    return;
  }
  double x0 = 0.0;
  double y0 = 0.0;
  root_->GetPositionByPath(focused->name, &x0, &y0);

  struct CCandidate {
    const CSelectEntry* entry = nullptr;
    std::uint32_t score = 0;
    double distance = 0.0;
  };
  const auto search = [&](double toward, bool wrapped) {
    CCandidate best;
    for (const CSelectEntry& entry : entries_) {
      if (&entry == focused || !root_->ExistsByPath(entry.name)) {
        continue;
      }
      double x = 0.0;
      double y = 0.0;
      root_->GetPositionByPath(entry.name, &x, &y);
      const double dx = x - x0;
      const double dy = y - y0;
      // Screen y grows downward, so dy is negated: an entry straight above, with dx 0 and dy -50,
      // gives 90.
      const double direction = std::atan2(-dy, dx) * 180.0 / math::kPi;
      const double deviation = Deviation(toward, direction);
      const double distance = std::hypot(dx, dy);
      // Only entries less than 90 degrees off the direction qualify. Going round, a distance of
      // zero must be skipped because the spread divides by it.
      if (deviation >= 90.0 || (wrapped && distance == 0.0)) {
        continue;
      }
      // Near entries win going forward; going round, the farthest on the far side wins.
      const double spread = wrapped ? 10.0 / distance : 0.1 * distance;
      // Going forward, an entry 10 degrees off at distance 100 scores 100 + 100 = 200 and beats
      // one straight ahead at 200, which scores 0 + 400.
      const auto score = static_cast<std::uint32_t>(deviation * deviation + spread * spread);
      // The best distance loses its fraction, which decides ties: of two entries at 50.5 with
      // equal scores, the later wins going round (50.5 > 50) and the earlier stays going forward.
      const double bestDistance = std::trunc(best.distance);
      if (best.entry == nullptr || score < best.score ||
          (score == best.score && (wrapped ? distance > bestDistance : distance < bestDistance))) {
        best = {&entry, score, distance};
      }
    }
    return best.entry;
  };
  const CSelectEntry* target = search(angle, false);
  if (target == nullptr && wrap_) {
    // Looks the opposite way for the far end: moving right from the rightmost entry searches
    // toward 180 and so reaches the left side.
    target = search(angle + 180.0, true);
  }
  if (target != nullptr) {
    SetFocus(target->name);
  }
}

bool CSelectAction::Choose() {
  if (state_ != kChoosing || context_ == nullptr) {
    return false;
  }
  const CSelectEntry* chosen = nullptr;
  for (const CSelectEntry& entry : entries_) {
    if (entry.name == focus_) {
      chosen = &entry;
      break;
    }
  }
  // An empty focus, or one that names no entry, chooses nothing and leaves the state at kChoosing.
  if (chosen == nullptr) {
    return false;
  }
  // The offset is relative to where the handler position stands at the moment of choosing.
  context_->GetHandlerRef().Jump(chosen->offset, true);
  state_ = kChosen;
  for (const CSelectEntry& entry : entries_) {
    if (entry.name != focus_) {
      Request(entry.name, "OnSelect_UnSelect");
    }
  }
  Request(focus_, "OnSelect_Select");
  return true;
}

bool CSelectAction::SelectByName(const std::string& name) {
  // Opens the choice if only Start has run, since Choose refuses any state but kChoosing. While
  // choosing, this step does nothing.
  Step(0);
  if (name.empty()) {
    return false;
  }
  focus_ = name;
  return Choose();
}

bool CSelectAction::IsInputPaused() const { return !windowActive_ && GetScriptEngineServices().IsAutoPause(); }

int CSelectAction::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) {
  if (state_ != kChoosing || context_ == nullptr) {
    return 0;
  }
  IScriptEngineServices& services = GetScriptEngineServices();
  switch (message) {
    case platform::WM_ACTIVATE: {
      const auto low = static_cast<std::uint32_t>(wParam & 0xFFFF);
      const bool wasActive = windowActive_;
      // A nonzero high word means the window is minimized, which counts as inactive even with an
      // activating low word.
      windowActive_ = ((wParam >> 16) & 0xFFFF) == 0 && (low == platform::WA_ACTIVE || low == platform::WA_CLICKACTIVE);
      if (windowActive_ && !wasActive && !services.IsKeyOperation()) {
        FocusUnderCursor();
      }
      return 0;
    }
    case platform::WM_MOUSEMOVE:
      if (!(!services.IsWindowActive() && services.IsAutoPause())) {
        FocusUnderCursor();
      }
      return 0;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: {
      if (IsInputPaused() || !context_->IsSelectMessage(static_cast<std::int32_t>(message))) {
        return 0;
      }
      const std::string hit = HitTest(LowWord(lParam), HighWord(lParam));
      if (hit.empty()) {
        return 0;
      }
      // Set directly, so a click sends no focus requests, only the select and unselect ones from
      // Choose.
      focus_ = hit;
      return Choose() ? 1 : 0;
    }
    case kMsgKeyPressed:
    case kMsgKeyRepeated:
      break;
    default:
      return 0;
  }
  if (IsInputPaused()) {
    return 0;
  }
  switch (wParam) {
    case platform::VK_TAB:
      FocusNext(services.IsAsyncKeyDown(platform::VK_SHIFT));
      return 1;
    case platform::VK_LEFT:
    case platform::VK_NUMPAD4:
      // An enabled direction consumes the key even when no entry lies that way; a disabled one
      // leaves it unhandled.
      return left_ ? (MoveFocus(180.0), 1) : 0;
    case platform::VK_UP:
    case platform::VK_NUMPAD8:
      return up_ ? (MoveFocus(90.0), 1) : 0;
    case platform::VK_RIGHT:
    case platform::VK_NUMPAD6:
      return right_ ? (MoveFocus(0.0), 1) : 0;
    case platform::VK_DOWN:
    case platform::VK_NUMPAD2:
      return down_ ? (MoveFocus(270.0), 1) : 0;
    default:
      return context_->IsSelectKey(static_cast<std::int32_t>(wParam)) && Choose() ? 1 : 0;
  }
}
