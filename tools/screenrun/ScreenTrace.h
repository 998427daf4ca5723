#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/screens/CGameScreen.h"
#include "game/screens/CScreen.h"

// What screenrun prints of a screen besides its frames: each event it is offered and each state label it runs,
// with their arguments, and each state it enters or leaves.
std::string FormatCommand(const CScriptCommand& command);

// The plain screen: a screen that runs its script from a label and does nothing of its own, traced.
class CTracedPlainScreen final : public CScreen {
 public:
  using CScreen::CScreen;

  std::unique_ptr<CScene> Clone() const override {
    return std::make_unique<CTracedPlainScreen>(GetScriptPath(), GetStartCommand());
  }
  void OnEvent(const CScriptCommand& event) override;
  bool RunStateLabel(const CScriptCommand& command) override;
  std::int32_t OnEnterState(std::int32_t state) override;
  void OnLeaveState(std::int32_t state) override;
};

// The in-game screen, traced: its events, state labels, states and the key functions its input turned into.
class CTracedGameScreen final : public CGameScreen {
 public:
  using CGameScreen::CGameScreen;

  void OnEvent(const CScriptCommand& event) override;
  bool RunStateLabel(const CScriptCommand& command) override;
  std::int32_t OnEnterState(std::int32_t state) override;
  void OnLeaveState(std::int32_t state) override;

 protected:
  void OnKeyFunction(std::int32_t function) override;
};
