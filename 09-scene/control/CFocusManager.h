#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "07-app/MessageListener.h"

class CNodeBase;
class IControl;

// The keyboard focus of one stage: its controls in focus order, the one that has the focus, and the moves by Tab,
// Shift+Tab and the arrow keys (by order, by a control's neighbour list, or by a search in the key's direction).
// The stage hands it each key in three places: before the stage's other takers, the key goes to a control that the
// keyboard gave the focus (OfferKey); as a listener of the stage's own chain, to a control the pointer lit; and a
// key that nothing of the stage took moves the focus (MoveByKey). A key a control took goes no further: not to a key
// wait, a choice or the screen's own keys. While the keyboard holds a control, the keys that move the focus are the
// focus's before they are the screen's: an arrow that reads on, or the Shift of Shift+Tab that skips, moves the focus
// (or nothing) instead.
class CFocusManager final : public CMessageListener {
 public:
  CFocusManager();

  // Tab, Shift and the arrows: the keys that move the focus.
  static bool IsNavigationKey(std::int32_t key);
  // A place among controls of equal order, later than every place handed out before.
  static std::uint64_t NewPlace();

  // Inserted before the first control of a greater order: equal orders keep their registration order.
  void RegisterControl(IControl* control) { RegisterControl(control, NewPlace()); }
  // The same with a place kept from an earlier registration: a control that leaves and comes back (moved in the
  // tree with its branch) goes back among equal orders where it was, whatever order the branch comes back in.
  void RegisterControl(IControl* control, std::uint64_t place);
  // Out of the list; a control that had the focus loses it without notice.
  void UnregisterControl(IControl* control);
  // The quiet change of controls that raise their own focus event: nothing when the control has the focus
  // already; a focusable registered control becomes the focus (the old one is told), anything else leaves none.
  void SetFocus(IControl* control);
  // When the control has the focus, nothing has it any more; nobody is told (the control raises its own event).
  void ReleaseFocus(IControl* control) {
    if (focus_ == control) {
      focus_ = nullptr;
    }
  }
  // SetFocus that also tells the new control; the script's own focus, taken as the keyboard's.
  void FocusControl(IControl* control);
  // Tab and Shift+Tab: the next (previous) focusable control, wrapping round. Whether a control has the focus after.
  bool FocusNext();
  bool FocusPrev();
  // Follows a comma list of candidates: node paths (relative to the base node when there is one), "*" (search
  // toward the angle), ">>", "<<", "." (stay) and "" (drop the focus). Whether a candidate decided.
  bool MoveFocus(const std::string& list, CNodeBase* base, double angle);
  // The best focusable control toward the angle (degrees: 0 right, 90 up, 180 left, 270 down); null when none.
  IControl* FindInDirection(double angle);
  // Across a scene change: the focused control's path is kept and the focus dropped, both without notice.
  void RememberFocus();
  void RestoreFocus();
  // Empties the list and the focus (the stage starts or ends).
  void Clear();

  // A key pressed, repeated or released, offered before the stage's other takers: it reaches the focused control
  // when the keyboard (or the script) gave it the focus; a navigation key the control left moves the focus. True
  // when the key was taken.
  bool OfferKey(std::uint32_t message, platform::WPARAM key);
  // Tab, Shift+Tab and the arrows, for a pressed or repeated key that nothing of the stage took.
  void MoveByKey(std::uint32_t message, platform::WPARAM key);

  IControl* GetFocus() const { return focus_; }
  // The focus came from a key or the script rather than from the pointer.
  bool IsKeyboardFocus() const { return focus_ != nullptr && keyboardFocus_; }
  const std::vector<IControl*>& GetControls() const { return controls_; }
  bool IsRegistered(const IControl* control) const;

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

 private:
  // The focus becomes the control (null for none); the old focus is told, and the new one when notify is set. A
  // notified change is a move by key or by the script.
  void ChangeFocus(IControl* control, bool notify);
  bool FocusByOrder(bool backward);
  // The key to the focused control: pressed to OnKeyDown (true when taken), repeated and released to the control
  // that took that key down if one did (OnKeyDown, OnKeyUp), else to the focused control; a release of a key no
  // control took reaches no control that another key holds down.
  bool GiveKey(std::uint32_t message, platform::WPARAM key);
  IControl* TakeHolder(platform::WPARAM key, bool release);
  // Some key the control took down is not released yet.
  bool IsHoldingKey(const IControl* control) const;
  void MoveByArrow(double angle);
  bool IsInputPaused() const;

  bool windowActive_ = true;
  IControl* focus_ = nullptr;
  bool keyboardFocus_ = false;
  bool pendingKeyboardFocus_ = false;
  // Each key a control took down, with that control, until the key is released.
  std::vector<std::pair<platform::WPARAM, IControl*>> keyHolders_;
  std::vector<IControl*> controls_;
  // The place of each control in controls_, in the same order.
  std::vector<std::uint64_t> places_;
  std::string pendingPath_;
};
