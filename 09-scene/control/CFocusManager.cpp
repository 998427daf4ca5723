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
// Along the arrow a gap counts this many times as much as an offset across it (squared): a control straight below
// beats one aside that is only a little nearer.
constexpr double kAlongWeight = 13.0;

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
    place.bounds = CRectF{place.x, place.y, place.x, place.y};
  } else {
    place.x = (place.bounds.left + place.bounds.right) / 2.0;
    place.y = (place.bounds.top + place.bounds.bottom) / 2.0;
  }
  return place;
}

// A place seen along an arrow: its extent along the arrow (growing toward it) and across it.
struct CArrowSpan {
  double nearEdge = 0.0;
  double farEdge = 0.0;
  double centre = 0.0;
  double acrossLow = 0.0;
  double acrossHigh = 0.0;
  double acrossCentre = 0.0;
};

// The four arrows only: 0 right, 90 up, 180 left, 270 down (stage y grows downward).
CArrowSpan SpanToward(const CFocusPlace& place, double angle) {
  const CRectF& r = place.bounds;
  const bool sideways = angle == 0.0 || angle == 180.0;
  const double sign = angle == 0.0 || angle == 270.0 ? 1.0 : -1.0;
  const double low = sideways ? r.left : r.top;
  const double high = sideways ? r.right : r.bottom;
  CArrowSpan span;
  span.nearEdge = std::min(sign * low, sign * high);
  span.farEdge = std::max(sign * low, sign * high);
  span.centre = sign * (sideways ? place.x : place.y);
  span.acrossLow = sideways ? r.top : r.left;
  span.acrossHigh = sideways ? r.bottom : r.right;
  span.acrossCentre = sideways ? place.y : place.x;
  return span;
}

// The candidate shares the strip the focus covers across the arrow (a point lies inside it or on its edge).
bool IsInBeam(const CArrowSpan& from, const CArrowSpan& to) {
  const double low = std::max(from.acrossLow, to.acrossLow);
  const double high = std::min(from.acrossHigh, to.acrossHigh);
  const bool point = from.acrossLow == from.acrossHigh || to.acrossLow == to.acrossHigh;
  return point ? low <= high : low < high;
}

struct CArrowCandidate {
  IControl* control = nullptr;
  CFocusPlace place;
  bool inBeam = false;
  // From the focus's far edge to the candidate's near and far edges, along the arrow.
  double gap = 0.0;
  double farGap = 0.0;
  double score = kScoreLimit;
};

// On a tie of score the candidate furthest clockwise from the direction wins.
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

// Whether the candidate is a better move than the best so far. A candidate in the focus's strip beats one aside,
// unless that one lies wholly nearer; else the weighted gap and offset decide, then the clockwise rule.
bool IsBetterMove(double angle, const CArrowCandidate& candidate, const CArrowCandidate& best) {
  if (best.control == nullptr) {
    return true;
  }
  if (candidate.inBeam != best.inBeam) {
    const CArrowCandidate& in = candidate.inBeam ? candidate : best;
    const CArrowCandidate& aside = candidate.inBeam ? best : candidate;
    const bool inWins = !(aside.farGap < in.gap);
    return candidate.inBeam == inWins;
  }
  if (candidate.score != best.score) {
    return candidate.score < best.score;
  }
  return IsFurtherClockwise(angle, candidate.place, best.place);
}

bool IsOppositeAngle(double a, double b) { return std::fabs(std::fabs(a - b) - 180.0) < 1e-9; }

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
  // A control may leave from its destructor: it is told nothing here. It leaves for good (a branch that travels to
  // another scene had its focus remembered before), and out of the tree its path is no longer its own.
  if (focus_ == control) {
    focus_ = nullptr;
  }
  if (arrowFrom_ == control || arrowTo_ == control) {
    arrowFrom_ = arrowTo_ = nullptr;
  }
  std::erase_if(keyHolders_, [control](const auto& held) { return held.second == control; });
}

void CFocusManager::ChangeFocus(IControl* control, bool notify) {
  if (control == focus_) {
    return;
  }
  IControl* old = focus_;
  // A keyboard focus leaving a control that cannot hold it any more (switched off by the question that now takes
  // the focus) waits for it.
  if (old != nullptr && !old->IsFocusable()) {
    Wait();
  }
  focus_ = control;
  keyboardFocus_ = notify;
  focusLevel_ = level_;
  arrowFrom_ = arrowTo_ = nullptr;
  if (control != nullptr) {
    // The level waiting for a first control has one; a control that gets the focus it waited for waits no more.
    lightFirst_ = false;
    const std::string path = control->GetPath();
    std::erase_if(waiting_, [&path](const CWaitingFocus& waiting) { return waiting.path == path; });
  }
  if (old != nullptr) {
    old->KillFocus();
  }
  // The old control's event may have moved the focus on already.
  if (notify && control != nullptr && focus_ == control) {
    control->SetFocus();
  }
  // The keys or the script chose: a control the pointer lit that takes no focus (no tab stop) is lit no more.
  if (notify && focus_ == control) {
    const std::vector<IControl*> others = controls_;
    for (IControl* other : others) {
      if (other != control && IsRegistered(other) && other->IsLit()) {
        other->KillFocus();
      }
    }
  }
}

void CFocusManager::SetFocus(IControl* control) {
  if (control == focus_) {
    return;
  }
  // The pointer chooses: nothing the keys left waits any more.
  waiting_.clear();
  lightFirst_ = false;
  ChangeFocus(IsRegistered(control) && control->IsFocusable() ? control : nullptr, false);
}

void CFocusManager::FocusControl(IControl* control) {
  if (control == focus_) {
    return;
  }
  lightFirst_ = false;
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
  lightFirst_ = false;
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
  // The place of a control is all the player sees of it (its box and its label): the bounds of its shown parts.
  const CFocusPlace from = PlaceOf(*focus_);
  const CArrowSpan fromSpan = SpanToward(from, angle);
  CArrowCandidate best;
  for (IControl* control : controls_) {
    if (control == focus_ || !control->IsFocusable()) {
      continue;
    }
    CArrowCandidate candidate{control, PlaceOf(*control)};
    // A control straight above or below cannot be the one to the side, and the other way round.
    if (((angle == 0.0 || angle == 180.0) && candidate.place.anchorX == from.anchorX) ||
        ((angle == 90.0 || angle == 270.0) && candidate.place.anchorY == from.anchorY)) {
      continue;
    }
    // Within 90 degrees of the arrow, seen from the focus's middle.
    const double bearing =
        std::atan2(-(candidate.place.y - from.y), candidate.place.x - from.x) * 180.0 / std::numbers::pi;
    double deviation = std::fmod(std::fabs(angle - bearing), 360.0);
    if (deviation > 180.0) {
      deviation = 360.0 - deviation;
    }
    const CArrowSpan span = SpanToward(candidate.place, angle);
    // And beyond the focus toward the arrow: its middle past the focus's far edge.
    if (!(deviation < 90.0) || span.centre < fromSpan.farEdge) {
      continue;
    }
    candidate.inBeam = IsInBeam(fromSpan, span);
    candidate.gap = std::max(0.0, span.nearEdge - fromSpan.farEdge);
    candidate.farGap = span.farEdge - fromSpan.farEdge;
    const double across = span.acrossCentre - fromSpan.acrossCentre;
    candidate.score = std::min(kAlongWeight * candidate.gap * candidate.gap + across * across, kScoreLimit);
    if (IsBetterMove(angle, candidate, best)) {
      best = candidate;
    }
  }
  return best.control;
}

void CFocusManager::Wait(bool everything) {
  // A focus of a level that has closed waits for nothing.
  if (focus_ != nullptr && (keyboardFocus_ || everything) && focusLevel_ <= level_) {
    const std::string path = focus_->GetPath();
    std::erase_if(waiting_, [&path](const CWaitingFocus& waiting) { return waiting.path == path; });
    waiting_.push_back({path, keyboardFocus_, focusLevel_});
  }
  focus_ = nullptr;
  arrowFrom_ = arrowTo_ = nullptr;
}

void CFocusManager::RememberFocus() {
  lightFirst_ = false;
  if (IControl* old = focus_) {
    Wait(true);
    old->KillFocus();
  }
}

void CFocusManager::RestoreFocus() {
  // What waits comes back as the returned stage settles, once its control can take the focus (a menu that fades
  // in again takes it when it shows).
}

bool CFocusManager::AreKeysInUse() const { return GetScriptEngineServices().IsKeyOperation(); }

IControl* CFocusManager::FindFocusable(const std::string& path) {
  auto named = std::find_if(controls_.begin(), controls_.end(),
                            [&path](IControl* control) { return control->GetPath() == path; });
  return named != controls_.end() && (*named)->IsFocusable() ? *named : nullptr;
}

void CFocusManager::Settle(bool settled) {
  if (focus_ != nullptr && !focus_->IsFocusable()) {
    IControl* old = focus_;
    Wait();
    old->KillFocus();
  }
  // With the pointer in use, what the keys left waits no more and nothing lights for them.
  const bool keys = AreKeysInUse();
  if (!keys) {
    std::erase_if(waiting_, [](const CWaitingFocus& waiting) { return waiting.keys; });
    lightFirst_ = false;
  }
  // The latest level that closed again: its control takes the focus back, and what waited above it goes.
  for (std::size_t at = waiting_.size(); at-- > 0;) {
    if (IControl* back = FindFocusable(waiting_[at].path)) {
      const CWaitingFocus found = waiting_[at];
      waiting_.resize(at);
      ChangeFocus(back, true);
      keyboardFocus_ = found.keys;
      focusLevel_ = found.level;
      return;
    }
  }
  if (lightFirst_ && settled) {
    lightFirst_ = false;
    if (focus_ == nullptr) {
      FocusByOrder(false);
    }
  }
}

void CFocusManager::OpenLevel() {
  ++level_;
  LightFirst();
}

void CFocusManager::LightFirst() { lightFirst_ = AreKeysInUse(); }

void CFocusManager::CloseLevel() {
  lightFirst_ = false;
  level_ = std::max(0, level_ - 1);
  // What the level's own controls had: a focus that came to them while it was open, waiting or not.
  std::erase_if(waiting_, [this](const CWaitingFocus& waiting) { return waiting.level > level_; });
}

void CFocusManager::PutAway() {
  lightFirst_ = false;
  ChangeFocus(nullptr, false);
}

bool CFocusManager::TakeLevelKey(std::uint32_t message, platform::WPARAM key) {
  if ((message != kMsgKeyPressed && message != kMsgKeyRepeated) || (focus_ != nullptr && focus_->IsFocusable()) ||
      IsInputPaused() || !IsNavigationKey(static_cast<std::int32_t>(key)) || key == platform::VK_SHIFT) {
    return false;
  }
  const bool any = std::any_of(controls_.begin(), controls_.end(), [](IControl* c) { return c->IsFocusable(); });
  if (!any) {
    return false;
  }
  MoveByKey(message, key);
  return true;
}

void CFocusManager::Clear() {
  focus_ = nullptr;
  keyHolders_.clear();
  controls_.clear();
  places_.clear();
  waiting_.clear();
  lightFirst_ = false;
  level_ = 0;
  focusLevel_ = 0;
  arrowFrom_ = arrowTo_ = nullptr;
}

bool CFocusManager::IsInputPaused() const { return !windowActive_ && GetScriptEngineServices().IsAutoPause(); }

void CFocusManager::MoveByArrow(double angle) {
  if (focus_ == nullptr) {
    FocusNext();
    return;
  }
  // The opposite arrow goes straight back to where the last one came from.
  IControl* found = nullptr;
  if (arrowTo_ == focus_ && IsOppositeAngle(angle, arrowAngle_) && IsRegistered(arrowFrom_) &&
      arrowFrom_->IsFocusable()) {
    found = arrowFrom_;
  } else {
    found = FindInDirection(angle);
  }
  if (found != nullptr && found != focus_) {
    IControl* from = focus_;
    ChangeFocus(found, true);
    if (focus_ == found) {
      arrowFrom_ = from;
      arrowTo_ = found;
      arrowAngle_ = angle;
    }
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
