#pragma once

#include <cstdint>

#include "02-base/serial/CSerializable.h"
#include "05-script/CNamedValueStore.h"
#include "05-script/CScriptStruct.h"
#include "05-script/OwnedList.h"
#include "15-game/data/save/CSavePosition.h"
#include "15-game/data/save/CStoryPosition.h"

// The play-scope variables as the scripts see them, and the back-log length that belongs to this state.
class CPlayVariables : public CSerializable {
 public:
  // The variables (member map layout), then the back-log length.
  void Serialize(CBinaryStream& stream) override;

  CScriptStruct values;
  std::int32_t backLogLength = 0;
};

// One earlier scene start of the play.
class CPlayHistoryStep : public CSerializable {
 public:
  CPlayHistoryStep() = default;
  CPlayHistoryStep(const CPlayHistoryStep&) = default;
  CPlayHistoryStep& operator=(const CPlayHistoryStep&) = delete;

  // Position, variable difference, story position, back-log length.
  void Serialize(CBinaryStream& stream) override;

  // The position when the step was made.
  CSavePosition position;
  // The play variables whose value at this scene's start differs from the next scene's start, with this scene's
  // values.
  CNamedValueStore difference;
  CStoryPosition story;
  // The back-log length at this scene's start; -1 until the step is closed.
  std::int32_t backLogLength = -1;
};

// The steps, oldest first.
class CPlayHistory : public CSerializable {
 public:
  CPlayHistory() = default;
  CPlayHistory(const CPlayHistory& other) : CSerializable(other) { CopyOwnedList(steps, other.steps); }
  CPlayHistory& operator=(const CPlayHistory& other) {
    CopyOwnedList(steps, other.steps);
    return *this;
  }

  // Count, then each step. A count the data cannot hold is the stream's read error.
  void Serialize(CBinaryStream& stream) override;

  COwnedList<CPlayHistoryStep> steps;
};
