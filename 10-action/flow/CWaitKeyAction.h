#pragma once

#include <cstdint>
#include <memory>

#include "07-app/MessageListener.h"
#include "09-scene/tasks/CWaitingAction.h"

// `WaitKey`: until the player gives a decide input (a mouse button, a wheel notch or a key the context accepts)
// or the limit (milliseconds; -1 none) has passed.
class CWaitKeyAction final : public CWaitingAction, public CMessageListener {
 public:
  explicit CWaitKeyAction(std::int32_t limit) : limit_(limit) {}
  CWaitKeyAction(const CWaitKeyAction& other) : CWaitingAction(other), CMessageListener(), limit_(other.limit_) {}
  CWaitKeyAction& operator=(const CWaitKeyAction&) = delete;
  ~CWaitKeyAction() override;

  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  int GetTypeCode() const override { return kActionWaitKey; }
  std::string DescribeFields() const override { return std::to_string(limit_); }
  void Start(CScriptContext& context) override;
  void Cancel() override;
  void Step(std::uint32_t ms) override;
  void OnActionFinished(CNodeBase*, int) override {}
  std::uint32_t GetRestTime() const override { return kEndless; }
  std::unique_ptr<CWaitingAction> Copy() const override { return std::make_unique<CWaitKeyAction>(*this); }

  // Handled (non-zero) only for a decide input.
  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

 private:
  std::int32_t limit_;
  CScriptContext* context_ = nullptr;
  bool listening_ = false;
  bool hit_ = false;
  std::uint32_t elapsed_ = 0;
};
