#pragma once

#include <memory>

#include "15-game/screens/CScreen.h"

// The short scene between story events: its script's "Action_Enter" plays, then the screen returns to the
// game-flow screen with the empty event. Ctrl runs it 32 times faster.
class CEyeCatchScreen : public CScreen {
 public:
  CEyeCatchScreen();
  ~CEyeCatchScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  void Update(std::uint32_t ms) override;
  std::int32_t OnEnterState(std::int32_t state) override;
};
