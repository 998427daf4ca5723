#include "09-scene/control/CFocusManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "02-base/text/SjisString.h"
#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "09-scene/control/IControl.h"
#include "09-scene/node/CNodeBase.h"

namespace {

constexpr double kScoreLimit = 1e10;
constexpr double kGapLimit = 1e6;

// Two parallel edges, one of each rectangle: the segments [a0, a1] at height a and [b0, b1] at height b. Spans that
// overlap are as far apart as their offset; otherwise the nearest end points decide.
double EdgeGap(double a0, double a1, double a, double b0, double b1, double b) {
  if (a0 < b1 && b0 < a1) {
    return std::fabs(a - b);
  }
  const double along = b1 <= a0 ? a0 - b1 : b0 - a1;
  return std::hypot(along, a - b);
}

// The gap between two rectangles: the nearest of their four pairs of facing edges.
double RectGap(const CRectF& f, const CRectF& c) {
  const double gap = std::min({EdgeGap(f.left, f.right, f.top, c.left, c.right, c.bottom),
                               EdgeGap(c.left, c.right, c.top, f.left, f.right, f.bottom),
                               EdgeGap(f.top, f.bottom, f.left, c.top, c.bottom, c.right),
                               EdgeGap(c.top, c.bottom, c.left, f.top, f.bottom, f.right)});
  return std::min(gap, kGapLimit);
}

bool RectsOverlap(const CRectF& a, const CRectF& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct CFocusPlace {
  double anchorX = 0.0;
  double anchorY = 0.0;
  CRectF bounds;
  double x = 0.0;
  double y = 0.0;
};

CFocusPlace PlaceOf(IControl& control) {
  CFocusPlace place;
  control.GetGlobalPosition(&place.anchorX, &place.anchorY);
  place.bounds = control.GetGlobalBounds();
  if (place.bounds.IsEmpty()) {
    place.x = place.anchorX;
    place.y = place.anchorY;
  } else {
    place.x = (place.bounds.left + place.bounds.right) / 2.0;
    place.y = (place.bounds.top + place.bounds.bottom) / 2.0;
  }
  return place;
}

// On a tie of score and distance the candidate furthest clockwise from the direction wins.
bool IsFurtherClockwise(double angle, const CFocusPlace& candidate, const CFocusPlace& best) {
  if (angle == 0.0) {
    return candidate.y > best.y;
  }
  if (angle == 90.0) {
    return candidate.x > best.x;
  }
  if (angle == 180.0) {
    return candidate.y < best.y;
  }
  if (angle == 270.0) {
    return candidate.x < best.x;
  }
  return false;
}

}  // namespace

CFocusManager::CFocusManager() : windowActive_(GetScriptEngineServices().IsWindowActive()) {}

bool CFocusManager::IsRegistered(const IControl* control) const {
  return control != nullptr && std::find(controls_.begin(), controls_.end(), control) != controls_.end();
}

bool CFocusManager::IsNavigationKey(std::int32_t key) {
  switch (key) {
    case platform::VK_TAB:
    case platform::VK_SHIFT:
    case platform::VK_LEFT:
    case platform::VK_UP:
    case platform::VK_RIGHT:
    case platform::VK_DOWN:
      return true;
    default:
      return false;
  }
}

std::uint64_t CFocusManager::NewPlace() {
  static std::uint64_t last = 0;
  return ++last;
}

void CFocusManager::RegisterControl(IControl* control, std::uint64_t place) {
  const std::int32_t order = control->GetTabOrder();
  std::size_t at = 0;
  while (at < controls_.size() &&
         (controls_[at]->GetTabOrder() < order || (controls_[at]->GetTabOrder() == order && places_[at] < place))) {
    ++at;
  }
  controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at), control);
  places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), place);
}

void CFocusManager::UnregisterControl(IControl* control) {
  for (std::size_t at = controls_.size(); at-- > 0;) {
    if (controls_[at] == control) {
      controls_.erase(controls_.begin() + static_cast<std::ptrdiff_t>(at));
      places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  if (focus_ == control) {
    focus_ = nullptr;
  }
  std::erase_if(keyHolders_, [control](const auto& held) { return held.second == control; });
}

void CFocusManager::ChangeFocus(IControl* control, bool notify) {
  if (control == focus_) {
    return;
  }
  IControl* old = focus_;
  focus_ = control;
  keyboardFocus_ = notify;
  if (old != nullptr) {
    old->KillFocus();
  }
  // The old control's event may have moved the focus on already.
  if (notify && control != nullptr && focus_ == control) {
    control->SetFocus();
  }
}

void CFocusManager::SetFocus(IControl* control) {
  if (control == focus_) {
    return;
  }
  ChangeFocus(IsRegistered(control) && control->IsFocusable() ? control : nullptr, false);
}

void CFocusManager::FocusControl(IControl* control) {
  if (control == focus_) {
    return;
  }
  ChangeFocus(IsRegistered(control) && control->IsFocusable() ? control : nullptr, true);
}

bool CFocusManager::FocusByOrder(bool backward) {
  if (controls_.empty()) {
    return false;
  }
  const auto count = static_cast<std::ptrdiff_t>(controls_.size());
  std::ptrdiff_t start = backward ? count - 1 : 0;
  const std::ptrdiff_t at = std::find(controls_.begin(), controls_.end(), focus_) - controls_.begin();
  if (at < count) {
    // After the focus to the end, then from the start up to it: the whole ring once, the focus last.
    start = ((backward ? at - 1 : at + 1) + count) % count;
  }
  IControl* found = nullptr;
  for (std::ptrdiff_t i = 0; i < count && found == nullptr; ++i) {
    const std::ptrdiff_t index = ((backward ? start - i : start + i) % count + count) % count;
    if (controls_[static_cast<std::size_t>(index)]->IsFocusable()) {
      found = controls_[static_cast<std::size_t>(index)];
    }
  }
  if (found != nullptr) {
    ChangeFocus(found, true);
  }
  return focus_ != nullptr;
}

bool CFocusManager::FocusNext() { return FocusByOrder(false); }

bool CFocusManager::FocusPrev() { return FocusByOrder(true); }

bool CFocusManager::MoveFocus(const std::string& list, CNodeBase* base, double angle) {
  if (list.empty()) {
    ChangeFocus(nullptr, false);
    return true;
  }
  std::vector<std::string> entries;
  SplitString(list, ',', entries);
  for (const std::string& entry : entries) {
    if (entry.empty()) {
      ChangeFocus(nullptr, false);
      return true;
    }
    if (entry == ".") {
      return true;
    }
    if (entry == "*") {
      if (IControl* found = FindInDirection(angle)) {
        ChangeFocus(found, true);
        return true;
      }
      continue;
    }
    if (entry == ">>") {
      FocusNext();
      return true;
    }
    if (entry == "<<") {
      FocusPrev();
      return true;
    }
    std::string path = entry;
    if (base != nullptr) {
      CNodeBase* node = base->ResolvePath(entry);
      if (node == nullptr) {
        continue;
      }
      path = node->GetPath();
    }
    auto named = std::find_if(controls_.begin(), controls_.end(),
                              [&path](IControl* control) { return control->GetPath() == path; });
    if (named != controls_.end() && (*named)->IsFocusable()) {
      ChangeFocus(*named, true);
      return true;
    }
  }
  return false;
}

IControl* CFocusManager::FindInDirection(double angle) {
  if (!IsRegistered(focus_)) {
    return nullptr;
  }
  const CFocusPlace from = PlaceOf(*focus_);
  IControl* best = nullptr;
  CFocusPlace bestPlace;
  double bestScore = kScoreLimit;
  double bestDistance = kScoreLimit;
  for (IControl* control : controls_) {
    if (control == focus_ || !control->IsFocusable()) {
      continue;
    }
    const CFocusPlace place = PlaceOf(*control);
    // A control straight above or below cannot be the one to the side, and the other way round.
    if (((angle == 0.0 || angle == 180.0) && place.anchorX == from.anchorX) ||
        ((angle == 90.0 || angle == 270.0) && place.anchorY == from.anchorY)) {
      continue;
    }
    const double bearing = std::atan2(-(place.y - from.y), place.x - from.x) * 180.0 / std::numbers::pi;
    double deviation = std::fmod(std::fabs(angle - bearing), 360.0);
    if (deviation > 180.0) {
      deviation = 360.0 - deviation;
    }
    if (!(deviation < 90.0)) {
      continue;
    }
    const double turn = (deviation / 2.0) * (deviation / 2.0);
    double distance = 0.0;
    double score = 0.0;
    if (!from.bounds.IsEmpty() && !place.bounds.IsEmpty()) {
      distance = RectGap(from.bounds, place.bounds);
      const double reach = (distance / 2.0) * (distance / 2.0);
      score = RectsOverlap(from.bounds, place.bounds) ? turn - reach : turn + reach;
    } else {
      distance = std::hypot(place.x - from.x, place.y - from.y);
      score = turn + (distance / 2.0) * (distance / 2.0);
    }
    score = std::min(score, kScoreLimit);
    distance = std::min(distance, kScoreLimit);
    const bool better =
        score < bestScore ||
        (score == bestScore &&
         (distance < bestDistance ||
          (distance == bestDistance && (best == nullptr || IsFurtherClockwise(angle, place, bestPlace)))));
    if (better) {
      best = control;
      bestPlace = place;
      bestScore = score;
      bestDistance = distance;
    }
  }
  return best;
}

void CFocusManager::RememberFocus() {
  if (focus_ != nullptr) {
    pendingPath_ = focus_->GetPath();
    pendingKeyboardFocus_ = keyboardFocus_;
    focus_ = nullptr;
  }
}

void CFocusManager::RestoreFocus() {
  if (!pendingPath_.empty() && focus_ == nullptr) {
    auto named = std::find_if(controls_.begin(), controls_.end(),
                              [this](IControl* control) { return control->GetPath() == pendingPath_; });
    if (named != controls_.end() && (*named)->IsFocusable()) {
      focus_ = *named;
      keyboardFocus_ = pendingKeyboardFocus_;
    }
  }
  pendingPath_.clear();
}

void CFocusManager::Clear() {
  focus_ = nullptr;
  keyHolders_.clear();
  controls_.clear();
  places_.clear();
}

bool CFocusManager::IsInputPaused() const { return !windowActive_ && GetScriptEngineServices().IsAutoPause(); }

void CFocusManager::MoveByArrow(double angle) {
  if (focus_ == nullptr) {
    FocusNext();
    return;
  }
  IControl* found = FindInDirection(angle);
  if (found != nullptr && found != focus_) {
    ChangeFocus(found, true);
  }
}

IControl* CFocusManager::TakeHolder(platform::WPARAM key, bool release) {
  auto held =
      std::find_if(keyHolders_.begin(), keyHolders_.end(), [key](const auto& entry) { return entry.first == key; });
  if (held == keyHolders_.end()) {
    return nullptr;
  }
  IControl* holder = held->second;
  if (release) {
    keyHolders_.erase(held);
  }
  return holder;
}

bool CFocusManager::IsHoldingKey(const IControl* control) const {
  return control != nullptr && std::any_of(keyHolders_.begin(), keyHolders_.end(),
                                           [control](const auto& held) { return held.second == control; });
}

bool CFocusManager::GiveKey(std::uint32_t message, platform::WPARAM key) {
  if (IsInputPaused()) {
    return false;
  }
  const auto code = static_cast<std::int32_t>(key);
  if (message == kMsgKeyPressed || message == kMsgKeyRepeated) {
    // A key held down belongs to the control that took its press, also when another key moved the focus on since:
    // its repeats do not press the new focus.
    IControl* holder = message == kMsgKeyRepeated ? TakeHolder(key, false) : nullptr;
    IControl* taker = holder != nullptr ? holder : focus_;
    if (taker == nullptr || !taker->OnKeyDown(*this, code)) {
      return false;
    }
    // A press may end the control's life (an answer that closes its question): one that left is not told.
    if (message == kMsgKeyPressed && IsRegistered(taker)) {
      TakeHolder(key, true);
      keyHolders_.emplace_back(key, taker);
    }
    return true;
  }
  if (message == kMsgKeyReleased) {
    // The release goes to the control that took the key down, also when the press or another key moved the focus
    // on: a button held by a key is let go by it. A key that no control took goes up at the focus, unless the focus
    // holds another key down: a control held by one key is let go by that key only.
    IControl* holder = TakeHolder(key, true);
    IControl* to = holder != nullptr ? holder : IsHoldingKey(focus_) ? nullptr : focus_;
    if (to != nullptr) {
      to->OnKeyUp(code);
    }
  }
  return false;
}

bool CFocusManager::OfferKey(std::uint32_t message, platform::WPARAM key) {
  // A control the pointer lit gets its keys in the manager's place in the chain, after the scene's own takers: a
  // player who leaves the mouse on a button still reads on with Enter.
  if (!keyboardFocus_) {
    return false;
  }
  if (GiveKey(message, key)) {
    return true;
  }
  // The keyboard lit a control the player sees lit: its navigation keys move the focus and reach no screen key.
  const bool navigation = (message == kMsgKeyPressed || message == kMsgKeyRepeated) &&
                          IsNavigationKey(static_cast<std::int32_t>(key)) && focus_ != nullptr &&
                          focus_->IsFocusable() && !IsInputPaused();
  if (navigation) {
    MoveByKey(message, key);
  }
  return navigation;
}

void CFocusManager::MoveByKey(std::uint32_t message, platform::WPARAM key) {
  if ((message != kMsgKeyPressed && message != kMsgKeyRepeated) || IsInputPaused()) {
    return;
  }
  switch (key) {
    case platform::VK_TAB:
      if (GetScriptEngineServices().IsAsyncKeyDown(platform::VK_SHIFT)) {
        FocusPrev();
      } else {
        FocusNext();
      }
      return;
    case platform::VK_LEFT:
      MoveByArrow(180.0);
      return;
    case platform::VK_UP:
      MoveByArrow(90.0);
      return;
    case platform::VK_RIGHT:
      MoveByArrow(0.0);
      return;
    case platform::VK_DOWN:
      MoveByArrow(270.0);
      return;
    default:
      return;
  }
}

int CFocusManager::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                 platform::LPARAM /*lParam*/) {
  switch (message) {
    case platform::WM_ACTIVATE: {
      const auto low = static_cast<std::uint32_t>(wParam & 0xFFFF);
      windowActive_ = ((wParam >> 16) & 0xFFFF) == 0 && (low == platform::WA_ACTIVE || low == platform::WA_CLICKACTIVE);
      return 0;
    }
    case kMsgKeyPressed:
    case kMsgKeyRepeated:
    case kMsgKeyReleased:
      // The keyboard's focus had its offer before the chain.
      return !keyboardFocus_ && GiveKey(message, wParam) ? 1 : 0;
    default:
      return 0;
  }
}
