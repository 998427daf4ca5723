#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "10-action/decor/CMotionAction.h"

// MoveHoming: chases a node (a path from the stage root, or a decor value) once per 16 ms tick: the heading turns
// toward the target by a fixed step and the node advances along it, faster the farther the target is. It never
// ends by itself; without a target the node waits.
class CMoveHomingAction final : public CMotionAction {
 public:
  // speed and turn are per tick; heading in degrees.
  CMoveHomingAction(CScriptValue target, double speed, double heading, double turn);

  int GetTypeCode() const override { return kActionMoveHoming; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMoveHomingAction>(*this); }

  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  bool IsRunning() const override { return true; }
  bool IsInProgress() const override { return true; }
  std::uint32_t GetRestTime() const override { return kEndlessRestTime; }

  double GetHeading() const { return heading_; }

 private:
  // The node chased, or null.
  CNodeBase* FindTarget(CNodeBase& node) const;

  CScriptValue target_;
  double speed_;
  double heading_;
  double turn_;
  std::uint32_t carried_ = 0;
};
