#pragma once

#include <cstdint>
#include <memory>

#include "02-base/serial/CSerializable.h"

// The game-rule state of a play (heroines, turn, favors), which the story-flow layer above this one defines. The
// play data makes a fresh one at every reset, copies it with the play and saves it in the header section after the
// header text.
class IGameProgress : public CSerializable {
 public:
  virtual std::unique_ptr<IGameProgress> Clone() const = 0;
  // The turn the play has reached (the save/load screen shows it); a progress without fields is at turn 0.
  virtual std::int32_t GetTurn() const { return 0; }
};

// Makes the progress of a new play; the story-flow layer installs its own at start. Without one, a play holds a
// progress without fields, which saves nothing.
using GameProgressFactory = std::unique_ptr<IGameProgress> (*)();
void SetGameProgressFactory(GameProgressFactory factory);
std::unique_ptr<IGameProgress> MakeGameProgress();
