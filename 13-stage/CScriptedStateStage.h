#pragma once

#include <cstdint>
#include <memory>

#include "13-stage/CStateStage.h"

// A state stage whose states mean nothing of their own: it runs its script from the start label and the script
// does the rest. The stage that tools run.
class CScriptedStateStage final : public CStateStage {
 public:
  using CStateStage::CStateStage;

  std::unique_ptr<CScene> Clone() const override {
    return std::make_unique<CScriptedStateStage>(GetScriptPath(), GetStartCommand());
  }
  std::int32_t OnEnterState(std::int32_t state) override { return state; }
  void OnLeaveState(std::int32_t) override {}
};
