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
//
// One rule for every screen: a control looks lit only while it holds the focus, so the manager tells a control
// whenever the focus leaves it. A focus the keys gave that its control can no longer hold (a menu, question, mode
// or sub-screen over it switched it off, disabled it or took it away) waits, and comes back to it once the control
// can take it again and the keys are still in use: the screen below gets back the focus it had. A menu, question or
// mode that a key opened lights its first control once it has settled, unless its script lit one (a default
// answer).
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
  // The quiet change of controls that raise their own focus event (the pointer's): nothing when the control has the
  // focus already; a focusable registered control becomes the focus (the old one is told), anything else leaves
  // none. The pointer's choice ends what waited for the keys.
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
  // A control's place is all it shows (its bounds, its label among them). Candidates lie beyond the focus that way
  // (their middle past its far edge, within 90 degrees); one in the strip the focus covers across the arrow beats
  // one aside unless that one lies wholly nearer; else the nearest wins, a gap along the arrow weighing more than an
  // offset across it, then the one furthest clockwise.
  IControl* FindInDirection(double angle);
  // Across a scene change: the focus goes (the control is told) and waits for the stage's return, the pointer's
  // too (the screen comes back as it was left); the return lets it come back once its control can take it.
  void RememberFocus();
  void RestoreFocus();

  // Once a frame, while the stage is current: a focus whose control cannot be lit any more goes (the control is
  // told) and waits; the latest waiting focus whose control can take it again comes back (told), while the keys are
  // in use; and once the stage has settled (no change of its state under way) a level the keys opened lights its
  // first focusable control, unless something took the focus before. With the pointer in use nothing waits.
  void Settle(bool settled);
  // A menu, question or mode opens over the stage: opened by a key, its first control lights when it settles.
  void OpenLevel();
  // The open level starts anew (a mode that goes on to its next step): opened by a key, it lights its first control.
  void LightFirst();
  // The level closes: nothing lights for it any more, and a focus it had waits no more (the next menu opened there
  // starts at its first control).
  void CloseLevel();
  bool IsLevelOpen() const { return level_ > 0; }
  // The player puts the focus away (Escape on the control bar): the control is told, nothing lights in its place.
  void PutAway();
  // A navigation key while a level is open and nothing is lit: it lights a control of the level (the first, or the
  // one toward the arrow) and is taken, so that an arrow never reaches the screen's keys (which would close it).
  bool TakeLevelKey(std::uint32_t message, platform::WPARAM key);
  // A focus waiting to come back: its control's path, and whether the keys gave it.
  struct CWaitingFocus {
    std::string path;
    bool keys = true;
    // The levels open over the stage when the control got the focus.
    int level = 0;
  };
  // Latest last.
  const std::vector<CWaitingFocus>& GetWaiting() const { return waiting_; }
  // Empties the list, the focus and what waits (the stage starts or ends).
  void Clear();
  // The stage leaves the screen under another scene: the keys its controls took are theirs no more (the controls
  // let go of them as they are suspended, and the releases go to the scene on the screen).
  void ForgetKeys() { keyHolders_.clear(); }

  // A key pressed, repeated or released, offered before the stage's other takers: it reaches the focused control
  // when the keyboard (or the script) gave it the focus; a navigation key the control left moves the focus. True
  // when the key was taken.
  bool OfferKey(std::uint32_t message, platform::WPARAM key);
  // Tab, Shift+Tab and the arrows, for a pressed or repeated key that nothing of the stage took.
  void MoveByKey(std::uint32_t message, platform::WPARAM key);

  IControl* GetFocus() const { return focus_; }
  // Each key a control took down and has not had released yet, with that control.
  const std::vector<std::pair<platform::WPARAM, IControl*>>& GetKeyHolders() const { return keyHolders_; }
  // The focus came from a key or the script rather than from the pointer.
  bool IsKeyboardFocus() const { return focus_ != nullptr && keyboardFocus_; }
  const std::vector<IControl*>& GetControls() const { return controls_; }
  bool IsRegistered(const IControl* control) const;

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

 private:
  // The focus becomes the control (null for none); the old focus is told, and the new one when notify is set. A
  // notified change is a move by key or by the script; it settles what waited for a level.
  void ChangeFocus(IControl* control, bool notify);
  // The control of that path among the registered ones, when it can take the focus now.
  IControl* FindFocusable(const std::string& path);
  // The focus goes to wait for its control's return (a keyboard focus, or any when everything waits); nobody is
  // told.
  void Wait(bool everything = false);
  bool AreKeysInUse() const;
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
  // Each key a control took down, with that control, until the key is released.
  std::vector<std::pair<platform::WPARAM, IControl*>> keyHolders_;
  std::vector<IControl*> controls_;
  // The place of each control in controls_, in the same order.
  std::vector<std::uint64_t> places_;
  // Focus waiting for its control to take it again, latest last.
  std::vector<CWaitingFocus> waiting_;
  // A level the keys opened waits to light its first control.
  bool lightFirst_ = false;
  // The levels open now, and those open when the focus came to its control.
  int level_ = 0;
  int focusLevel_ = 0;
  // The last move by an arrow, so that the opposite arrow goes straight back.
  IControl* arrowFrom_ = nullptr;
  IControl* arrowTo_ = nullptr;
  double arrowAngle_ = 0.0;
};
