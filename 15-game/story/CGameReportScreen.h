#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "15-game/screens/CScreen.h"

class CGameProgress;
class CGameRules;

// A heroine's new level.
struct CLevelUp {
  std::int32_t heroine = 0;
  std::int32_t level = 0;
};

// The report after a favor or rest turn. Its script shows each step; on entering the states after them the screen
// clears the played favor, applies the turn's energy and gnosis, queues the level-ups and enters the favors that
// have become available, then returns to the game-flow screen with the empty event. Ctrl runs it 32 times faster.
class CGameReportScreen : public CScreen {
 public:
  CGameReportScreen();
  ~CGameReportScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  void Update(std::uint32_t ms) override;
  std::int32_t OnEnterState(std::int32_t state) override;

  // A rest refills every heroine to her level's maximum; a favor costs and rewards the heroines taking part and
  // lets the others recover within 0 and their maximum. Heroines without a row for their level are left alone; a
  // favor the rules do not define ends the run with an internal-error box.
  static void Calculate(const CGameRules& rules, CGameProgress& progress);
  // Raises the first heroine (0-2) whose gnosis reaches her next level's row by one level; none when no heroine
  // qualifies.
  static std::optional<CLevelUp> NextLevelUp(const CGameRules& rules, CGameProgress& progress);
};
