#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "15-game/data/save/GameProgress.h"
#include "15-game/screens/GameRuleView.h"

// A level-up still to be shown: the heroine (0-2) and her new level.
struct CLevelUpEvent {
  static constexpr std::int32_t kKind = 1;
  std::int32_t heroine = 0;
  std::int32_t level = 0;
};

// The changing state of the game layer in one play: the three heroines' values, the turn, the game-flow state, the
// choice of the turn, the level-ups still to be shown and the favors entered and played. It is saved with every
// save file, so that a loaded play goes on where it was saved.
class CGameProgress : public IGameProgress {
 public:
  // No play under way.
  static constexpr std::int32_t kNoFlow = 0;
  static constexpr std::int32_t kChoiceNone = 0;
  static constexpr std::int32_t kChoiceFavor = 1;
  static constexpr std::int32_t kChoiceRest = 2;

  std::unique_ptr<IGameProgress> Clone() const override { return std::make_unique<CGameProgress>(*this); }
  std::int32_t GetTurn() const override { return state_.turn; }
  // Heroine values, turn, state, choice, selected favor, events (kind, heroine, level each), entered and cleared
  // favors. Reading refuses a game-flow state the screen does not know, a choice outside 0-2, a favor choice
  // without its name, and events of another kind or heroine; the events held before are replaced.
  void Serialize(CBinaryStream& stream) override;

  void Reset() { *this = CGameProgress(); }

  // What the screens' script functions read; the flow and the game screens change it through the setters below.
  const CGameRuleProgress& GetState() const { return state_; }
  CHeroineRecord& Heroine(std::int32_t index) { return state_.heroines.at(static_cast<std::size_t>(index)); }
  void SetTurn(std::int32_t turn) { state_.turn = turn; }
  std::int32_t GetFlowState() const { return flowState_; }
  void SetFlowState(std::int32_t state) { flowState_ = state; }
  std::int32_t GetChoice() const { return state_.selectState; }
  void SetChoice(std::int32_t choice, std::string favor);
  std::string SelectedFavor() const { return state_.selectedFavor; }
  std::set<std::string>& EnteredFavors() { return state_.entered; }
  std::set<std::string>& ClearedFavors() { return state_.cleared; }

  void PushEvent(std::int32_t heroine, std::int32_t level) { events_.push_back({heroine, level}); }
  // The oldest event, or null.
  const CLevelUpEvent* FrontEvent() const { return events_.empty() ? nullptr : &events_.front(); }
  void PopEvent();
  const std::deque<CLevelUpEvent>& GetEvents() const { return events_; }

  // Whether the game-flow screen has a state of that number.
  static bool IsFlowState(std::int32_t state);

 private:
  CGameRuleProgress state_;
  std::int32_t flowState_ = kNoFlow;
  std::deque<CLevelUpEvent> events_;
};

// The progress of the current play; an internal-error box when the play holds another kind (the rules were
// installed after the play was made).
CGameProgress& GetCurrentProgress();
