#pragma once

#include <string>
#include <vector>

#include "05-script/ScriptEngineServices.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/control/IControl.h"
#include "09-scene/control/IControlGroupMember.h"

namespace controltest {

// A control without a node: its place, order and focusability are set by the test; every notification goes to a
// shared log as "<name>:<event>".
class FakeControl : public IControl, public IControlGroupMember {
 public:
  FakeControl(std::vector<std::string>& log, std::string name, std::int32_t order = 0)
      : log_(log), name_(std::move(name)), order_(order) {}

  // Anchor and bounds: a w x h box with its origin at the top-left corner (w or h 0: no box).
  FakeControl& At(double x, double y, double w = 0.0, double h = 0.0) {
    x_ = x;
    y_ = y;
    bounds_ = CRectF{x, y, x + w, y + h};
    return *this;
  }

  void SetTabStop(bool, std::int32_t tabOrder) override { order_ = tabOrder; }
  void SetKeyNeighbours(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  std::int32_t GetTabOrder() override { return order_; }
  std::string GetPath() override { return name_; }
  bool IsFocusable() override { return focusable_; }
  void GetGlobalPosition(double* x, double* y) override {
    *x = x_;
    *y = y_;
  }
  CRectF GetGlobalBounds() override { return bounds_; }
  void SetFocus() override {
    log_.push_back(name_ + ":focus");
    lit_ = true;
  }
  void KillFocus() override {
    log_.push_back(name_ + ":unfocus");
    lit_ = false;
  }
  bool IsLit() override { return lit_; }
  bool OnKeyDown(CFocusManager& manager, std::int32_t key) override {
    log_.push_back(name_ + ":key " + std::to_string(key));
    if (leaveOnKey_) {
      manager.UnregisterControl(this);
    }
    return consumeKeys_;
  }
  bool OnKeyUp(std::int32_t key) override {
    log_.push_back(name_ + ":keyup " + std::to_string(key));
    return false;
  }

  std::string GetGroupNames() override { return groups_; }
  void Deactivate() override { log_.push_back(name_ + ":deactivate"); }
  void Activate() override { log_.push_back(name_ + ":activate"); }

  bool focusable_ = true;
  bool lit_ = false;
  bool consumeKeys_ = false;
  // The key ends the control (as an answer that closes its question): it leaves the manager.
  bool leaveOnKey_ = false;
  std::string groups_;

 private:
  std::vector<std::string>& log_;
  std::string name_;
  std::int32_t order_;
  double x_ = 0.0;
  double y_ = 0.0;
  CRectF bounds_;
};

}  // namespace controltest

namespace controltest {

// Window, pause setting, Shift key and cursor as the test sets them; installed while the object lives.
class TestInputServices : public CNeutralScriptEngineServices {
 public:
  TestInputServices() : previous_(SetScriptEngineServices(this)) {}
  ~TestInputServices() override { SetScriptEngineServices(previous_); }
  TestInputServices(const TestInputServices&) = delete;
  TestInputServices& operator=(const TestInputServices&) = delete;

  bool IsAsyncKeyDown(int key) const override { return key == platform::VK_SHIFT && shift; }
  bool IsWindowActive() const override { return windowActive; }
  bool IsAutoPause() const override { return autoPause; }
  bool IsKeyOperation() const override { return keyOperation; }
  void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const override {
    x = cursorX;
    y = cursorY;
  }

  bool shift = false;
  bool windowActive = true;
  bool autoPause = false;
  bool keyOperation = false;
  std::int32_t cursorX = 0;
  std::int32_t cursorY = 0;

 private:
  IScriptEngineServices* previous_;
};

}  // namespace controltest
