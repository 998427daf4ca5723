#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/decor/CMoveAction.h"

// MoveShake: a Move with a jitter laid over it. Every interval new offsets are drawn, within an amplitude that
// goes from its begin to its end value over the move; the move ends exactly on its target. With "save" a move cut
// short leaves the node on its unshaken path.
class CMoveShakeAction final : public CMoveAction {
 public:
  // An interval below 1 or a negative amplitude is an internal error.
  CMoveShakeAction(std::uint32_t time, CScriptValue x, CScriptValue y, bool relativeX, bool relativeY,
                   std::int32_t interval, std::int32_t wBegin, std::int32_t wEnd, std::int32_t hBegin,
                   std::int32_t hEnd, bool save, EasingCurve curve);

  int GetTypeCode() const override { return kActionMoveShake; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMoveShakeAction>(*this); }

  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  void Finish(CNodeBase& node) override;

 private:
  std::int32_t interval_;
  std::int32_t wBegin_;
  std::int32_t wEnd_;
  std::int32_t hBegin_;
  std::int32_t hEnd_;
  bool save_;
  std::uint32_t timeInInterval_ = 0;
  std::int32_t offsetX_ = 0;
  std::int32_t offsetY_ = 0;
};
