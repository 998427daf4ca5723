/*
 * Holds and serializes the game layer's part of a save. Serialize handles both directions with one
 * sequence of transfers, so that sequence is the file layout: reordering or inserting a field
 * makes existing saves unreadable. Values read back are checked before play resumes from them.
 */
#include "15-game/story/CGameProgress.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/SaveStreams.h"
#include "15-game/story/GameRuleErrors.h"
#include "15-game/story/HeroineTable.h"

namespace {

// Kind, heroine and level.
constexpr std::size_t kEventBytes = 12;

}  // namespace

// The ranges repeat the state numbers of CGameFlowScreen: 103 and 206 pass, 104 and 207 do not. A
// state added there must be admitted here too, or saves holding it are refused.
bool CGameProgress::IsFlowState(std::int32_t state) {
  return state == kNoFlow || (state >= 100 && state <= 103) || (state >= 200 && state <= 206);
}

void CGameProgress::SetChoice(std::int32_t choice, std::string favor) {
  state_.selectState = choice;
  state_.selectedFavor = std::move(favor);
}

void CGameProgress::PopEvent() {
  if (!events_.empty()) {
    events_.pop_front();
  }
}

void CGameProgress::Serialize(CBinaryStream& stream) {
  for (CHeroineRecord& heroine : state_.heroines) {
    stream.Transfer(heroine.energy);
    stream.Transfer(heroine.gnosis);
    stream.Transfer(heroine.level);
  }
  stream.Transfer(state_.turn);
  stream.Transfer(flowState_);
  stream.Transfer(state_.selectState);
  stream.TransferString(state_.selectedFavor);
  if (!stream.IsWriting()) {
    // Reading appends to the queue, so entries from the play held before must go first.
    events_.clear();
  }
  const std::int32_t count = TransferCount(stream, events_.size(), kEventBytes);
  if (stream.IsWriting()) {
    for (CLevelUpEvent& event : events_) {
      // Transfer works on a variable it may also read into, so the constant is copied to a local.
      std::int32_t kind = CLevelUpEvent::kKind;
      stream.Transfer(kind);
      stream.Transfer(event.heroine);
      stream.Transfer(event.level);
    }
  } else {
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t kind = 0;
      CLevelUpEvent event;
      stream.Transfer(kind);
      stream.Transfer(event.heroine);
      stream.Transfer(event.level);
      // Only damaged data holds another kind, or a level-up of a heroine without a state.
      if (kind != CLevelUpEvent::kKind || !IsRuledHeroine(event.heroine)) {
        stream.RaiseReadError();
      }
      events_.push_back(event);
    }
  }
  SerializeStringSet(stream, state_.entered);
  SerializeStringSet(stream, state_.cleared);
  if (!stream.IsWriting()) {
    const std::int32_t choice = state_.selectState;
    // Checked after the transfers because the fields depend on each other: choice 1 with an empty
    // favor name is refused, choice 2 with an empty name passes.
    if (!IsFlowState(flowState_) || choice < kChoiceNone || choice > kChoiceRest ||
        (choice == kChoiceFavor && state_.selectedFavor.empty())) {
      stream.RaiseReadError();
    }
  }
}

CGameProgress& GetCurrentProgress() {
  // Casting the address rather than the reference gives null for another kind of progress instead
  // of throwing.
  auto* progress = dynamic_cast<CGameProgress*>(&GetPlayData().GetGameProgress());
  if (progress == nullptr) {
    RaiseInternalError(kGameRulesFileId, 87);
  }
  return *progress;
}
