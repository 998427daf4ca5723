#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/demowalk/WalkScript.h"

class CSceneManager;
class CWalkClock;

namespace platform {
class HeadlessMessageBoxSink;
class HeadlessWindowSystem;
}  // namespace platform

// Plays a walk on the running game, one step each pass of the main loop. At the start of a pass the clock moves on
// one frame and the due timers run; the first pass only draws the first frame. From then on the walk runs its
// lines in order as far as it can in this pass: "frames", "click" (the mouse moves, then the button goes down, then
// up, one pass each) and "key" (down, then up) wait for later passes; "shot" and "expect-file" act at once. Input
// given in one pass reaches the game at the next pass's window messages. A pass sees the scene and the picture as
// the previous pass left them: an "until" is done when its screen has stayed current through one more drawn frame,
// so that a shot after it shows that screen.
//
// Printed on stdout as each line is done: "frame <frames drawn> line <n>: <line>", a shot with its colour CRC. When
// the last line is done the main loop is asked to end, as the player's close would. A box, a line that fails or an
// "until" that times out ends the game at once; the walk then counts as failed.
class CWalkDriver {
 public:
  // With a shots folder, each shot is written there as "<name>.png".
  CWalkDriver(const WalkScript& walk, std::string walkName, std::optional<std::filesystem::path> shots,
              platform::HeadlessWindowSystem& windows, const platform::HeadlessMessageBoxSink& boxes,
              CWalkClock& clock);

  // A pass of the main loop begins.
  void OnPass(CSceneManager& scenes);

  // After the game ended: 0 when the whole walk ran and no box was shown; otherwise 1, with the line and the reason
  // printed to stderr ("demowalk: <walk>:<line>: <reason>").
  int Finish();

 private:
  // The line waits for the next pass; it is done and the next line goes on now; it is done and the next line
  // waits for the next pass (the input it gave must reach the game first).
  enum class Step { kWait, kDone, kDoneNextPass };

  Step Run(const WalkCommand& command, CSceneManager& scenes);
  Step Click(const WalkCommand& command, CSceneManager& scenes);
  Step Key(const WalkCommand& command);
  Step Until(const WalkCommand& command, CSceneManager& scenes);
  Step Shot(const WalkCommand& command);
  Step ExpectFile(const WalkCommand& command);
  // The first box not yet looked at fails the walk; true when there was one.
  bool CheckBoxes();
  void Fail(std::string reason);
  void EndGame();
  int CurrentLine() const;

  const WalkScript& walk_;
  std::string walkName_;
  std::optional<std::filesystem::path> shots_;
  platform::HeadlessWindowSystem& windows_;
  const platform::HeadlessMessageBoxSink& boxes_;
  CWalkClock& clock_;

  std::int64_t passes_ = 0;
  std::size_t next_ = 0;
  // The step of the line under way: frames left, the click's or key's phase, frames waited.
  std::int64_t progress_ = 0;
  // The click's place in the window's client pixels.
  int clickX_ = 0;
  int clickY_ = 0;
  // The screen an "until" waits for was current when the pass before began.
  bool untilHeld_ = false;
  std::size_t boxesSeen_ = 0;
  bool finished_ = false;
  std::optional<std::string> failure_;
};
