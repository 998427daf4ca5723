#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "tools/demowalk/WalkScript.h"

class CScene;

// The player of the walk line "explore": from its seed alone it decides, step by step, what a player does on the
// screen now, and keeps going through every screen it reaches. Its steps alternate: an input, then a wait of 1 to
// 600 frames. An input is mostly a click on a target of the screen (WalkTargets.h: an enabled control that is
// shown, or an item of a waiting choice; somewhere inside it, near its middle); otherwise a click or a right-click
// at a random point, Return, Space, Escape, an arrow key, Tab or Shift+Tab, Return or Space held while another key
// is tapped, Escape pressed until the game or the title shows (escape-home), Ctrl tapped or held, an F-key or
// another key that the key map gives a function, the wheel either way, or the window closed. A box the game shows is
// answered yes or no (the driver leaves reports of errors unanswered: they fail the walk).
//
// Every step is a walk command that the driver plays as it plays the walk's own lines, made from the text of a walk
// line, so that the steps written out are a walk that plays them again. The same seed on the same game makes the
// same steps.
class CWalkExplorer {
 public:
  explicit CWalkExplorer(std::uint64_t seed);

  // The next step on the scene.
  WalkCommand Next(CScene* scene);
  // The answer to the box the game shows now: platform::IDYES or IDNO.
  int Answer();

  // The explorer's state as one line of text, and back; false for a text that is no such state.
  std::string Save() const;
  bool Restore(const std::string& text);

 private:
  // A whole number from 0 to count - 1.
  std::uint32_t Below(std::uint32_t count);
  // A whole number from low to high.
  int Between(int low, int high);
  std::string Input(CScene* scene);
  std::string Wait();
  // A key the key map gives a function, among the F-keys or among the other keys with a slot; "space" when none.
  std::string MappedKey(bool functionKeys);

  std::mt19937_64 random_;
  bool inputNext_ = true;
};
