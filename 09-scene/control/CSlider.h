#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "09-scene/control/CControl.h"
#include "09-scene/control/CHoverGuard.h"

// What a slider's value runs over and how it steps.
struct CSliderRange {
  std::int32_t minValue = 0;
  std::int32_t maxValue = 0;
  std::int32_t initValue = 0;
  // Step of the value, of the line keys and of a wheel notch; 0 or less counts as 1.
  std::int32_t pitch = 1;
  std::int32_t page = 0;
  // A click on the bar goes to the nearest multiple of it; 0: no such step.
  std::int32_t snap = 0;
  // The track's length in the slider's own pixels.
  std::int32_t trackLength = 0;
  bool vertical = false;
  // Inverts the wheel and the page keys.
  bool reverse = false;
};

// The value control: an integer between a minimum and a maximum, shown by the place of the child "Head" along a
// track, changed by dragging the head, clicking the bar (the child "Bar"), the wheel, keys and requests. Changes
// go as "OnSlider_Changed" and "OnSlider_ChangedByControl" to the notify target; other state changes are events of
// its own labels.
class CSlider final : public CControl {
 public:
  static constexpr std::int32_t kTypeCode = 3015;

  CSlider(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation, bool tabStop,
          std::int32_t tabOrder, CScriptValue notify, const CSliderRange& range);
  // The settings and the control's fields; the value is set by Reset.
  CSlider(const CSlider& other);
  ~CSlider() override;

  // The single place where the value changes: to the pitch, into the range, then the head moves. True when the
  // value changed (or was forced) and the head was placed; raises no event.
  bool SetValue(std::int32_t value, bool force);
  // New range settings and value (the back-log screen's scroll bar).
  void SetRange(std::int32_t minValue, std::int32_t maxValue, std::int32_t pitch, std::int32_t page, std::int32_t snap,
                std::int32_t trackLength, std::int32_t value);
  // A wheel turn: down by notches x pitch (up when reversed), raising the change notice when the value moved;
  // nothing while disabled.
  void StepByWheel(std::int32_t notches);
  // "OnSlider_Changed" with the value to the notify target (a caller that set the value itself).
  void RaiseChanged();
  std::int32_t GetValue() const { return value_; }
  const CSliderRange& GetRange() const { return range_; }
  const CScriptValue& GetNotify() const { return notify_; }
  bool IsEnabled() const { return enabled_; }

  // ---- Node. ----
  void Reset() override;
  void Finalize() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Request(const CScriptCommand& message) override;
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void UpdateActions(std::uint32_t ms) override;

  // ---- IControl. ----
  bool IsFocusable() override;
  void SetFocus() override;
  void KillFocus() override;
  // The head's look: lit while the slider has the focus or the pointer is on the head.
  bool IsLit() override { return headFocused_; }
  bool OnKeyDown(CFocusManager& manager, std::int32_t key) override;
  bool OnKeyUp(std::int32_t) override { return false; }

  // ---- IControlGroupMember. ----
  void Deactivate() override;
  void Activate() override;

 protected:
  int OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override;

 private:
  // The mouse may move the slider: shown, enabled, unlocked and taking input.
  bool IsReceptive();
  void Step(std::int64_t delta, const char* event);
  bool PressTest(std::uint32_t message, std::int32_t x, std::int32_t y);
  void BeginDrag(std::int32_t x, std::int32_t y);
  void BeginBarPress(std::int32_t x, std::int32_t y);
  // The pointer's place along the track (minus the grab offset while dragging the head); false without a track.
  bool TrackValueAt(std::int32_t x, std::int32_t y, bool withGrab, std::int32_t& value);
  void DragStep();
  // Ends a drag, or else a bar press, with its event.
  void EndPress();
  // Ends either without events.
  void DropPress();
  void HoverTest();
  void RaiseChangedByControl();
  void Notify(const CScriptCommand& event);
  void LocalPoint(std::int32_t x, std::int32_t y, double& localX, double& localY);

  CScriptValue notify_;
  CSliderRange range_;
  std::int32_t value_ = 0;
  bool enabled_ = false;
  bool headDragging_ = false;
  bool barPressing_ = false;
  bool headFocused_ = false;
  bool barFocused_ = false;
  double grabX_ = 0.0;
  double grabY_ = 0.0;
  CHoverGuard hover_;
};
