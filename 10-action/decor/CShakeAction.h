#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/decor/CMotionAction.h"

// Shake: jitters the node around the position it had when the shake began, new offsets every interval, until
// the shake is replaced or stopped; the node then returns to that position. The offsets run from -(x / 2) to
// x - x / 2 (a negative range counts by its magnitude).
class CShakeAction final : public CMotionAction {
 public:
  // An interval below 1 is an internal error.
  CShakeAction(std::int32_t x, std::int32_t y, std::int32_t interval);

  int GetTypeCode() const override { return kActionShake; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CShakeAction>(*this); }

  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  void Finish(CNodeBase& node) override;
  // Without end.
  bool IsRunning() const override { return true; }
  bool IsInProgress() const override { return true; }
  std::uint32_t GetRestTime() const override { return kEndlessRestTime; }

 private:
  std::int32_t rangeX_;
  std::int32_t rangeY_;
  std::int32_t interval_;
  double baseX_ = 0.0;
  double baseY_ = 0.0;
  std::int32_t offsetX_ = 0;
  std::int32_t offsetY_ = 0;
  std::uint32_t timeInInterval_ = 0;
};
