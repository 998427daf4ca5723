#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/control/CControl.h"
#include "09-scene/control/CHoverGuard.h"

// The clickable control. It draws nothing itself (the scripts place its pictures under it) and tells its script
// what happens through events, labels of its class named after them: hover in and out, press, release, auto-repeat
// while held, press lock, enable and disable. Scripts drive it with requests ("Enable", "ButtonPush", ...). The
// keyboard presses it with Enter or Space while it has the focus.
class CButton : public CControl {
 public:
  static constexpr std::int32_t kTypeCode = 3011;

  CButton(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation, bool tabStop,
          std::int32_t tabOrder, std::int32_t pressBegin, std::int32_t pressCycle);
  // The repeat settings and the control's fields; every state flag starts clear.
  CButton(const CButton& other);
  ~CButton() override;

  // ---- Node. ----
  void Reset() override;
  void Finalize() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  // The children's redraw may change what is under the pointer: the hover is tested again.
  void Prepare(const CTransform2D& parentMatrix) override;
  void Request(const CScriptCommand& message) override;
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  // The pending hover test, the timed actions, then the auto-repeat.
  void UpdateActions(std::uint32_t ms) override;
  void OnUnlocked() override { hover_.AskRetest(); }

  // ---- IControl. ----
  bool IsFocusable() override;
  void SetFocus() override;
  void KillFocus() override;
  bool IsLit() override { return focused_; }
  bool OnKeyDown(CFocusManager& manager, std::int32_t key) override;
  bool OnKeyUp(std::int32_t key) override;

  // ---- IControlGroupMember. ----
  void Deactivate() override;
  void Activate() override;

  bool IsEnabled() const { return enabled_; }
  bool IsHeld() const { return held_; }
  bool IsFocused() const { return focused_; }
  bool IsPressLocked() const { return pressLocked_; }
  std::int32_t GetPressBegin() const { return pressBegin_; }
  std::int32_t GetPressCycle() const { return pressCycle_; }

 protected:
  int OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override;

  // Events, one operation each, so that the extended button can add its pictures' fades.
  virtual void RaiseCreate();
  virtual void RaiseDestroy();
  virtual void OnStopped() {}
  virtual void OnDisabled() {}
  virtual void RaiseEnable();
  virtual void RaiseFocus();
  virtual void RaiseUnFocus();
  virtual void RaiseDown();
  virtual void RaiseUp();
  virtual void RaisePress();
  virtual void RaisePressLock();
  virtual void RaisePressRelease();

 private:
  // The state changes; each does nothing when its conditions fail.
  void Down();
  void Up();
  void Focus();
  void UnFocus();
  void PressLock();
  void PressRelease();
  void Enable();
  void Disable();
  void HoverTest();
  bool PressTest(std::uint32_t message, std::int32_t x, std::int32_t y);
  // The event under its name for the stage's script version.
  void Raise(const char* longName, const char* shortName);
  // A press ends without an event (the mouse is let go).
  void DropHold();
  bool CanChange() { return enabled_ && !IsLocked() && !pressLocked_; }

  bool enabled_ = false;
  bool held_ = false;
  bool focused_ = false;
  bool pressLocked_ = false;
  CHoverGuard hover_;
  std::int32_t pressBegin_;
  std::int32_t pressCycle_;
  std::uint32_t downTime_ = 0;
  std::int32_t repeatCount_ = 0;
};
