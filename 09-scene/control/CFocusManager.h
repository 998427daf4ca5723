#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "07-app/MessageListener.h"

class CNodeBase;
class IControl;

// The keyboard focus of one stage: its controls in focus order, the one that has the focus, and the moves by Tab,
// Shift+Tab and the arrow keys (by order, by a control's neighbour list, or by a search in the key's direction).
// A listener of the stage's own chain; it answers every message 0 so that the other listeners see it too.
class CFocusManager final : public CMessageListener {
 public:
  CFocusManager();

  // Inserted before the first control of a greater order: equal orders keep their registration order.
  void RegisterControl(IControl* control);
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
  // SetFocus that also tells the new control.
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

  IControl* GetFocus() const { return focus_; }
  const std::vector<IControl*>& GetControls() const { return controls_; }
  bool IsRegistered(const IControl* control) const;

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

 private:
  // The focus becomes the control (null for none); the old focus is told, and the new one when notify is set.
  void ChangeFocus(IControl* control, bool notify);
  bool FocusByOrder(bool backward);
  void OnKey(std::int32_t key);
  void MoveByArrow(double angle);
  bool IsInputPaused() const;

  bool windowActive_ = true;
  IControl* focus_ = nullptr;
  std::vector<IControl*> controls_;
  std::string pendingPath_;
};
