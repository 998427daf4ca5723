#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "01-platform/headless/HeadlessControlDialog.h"
#include "03-image/core/PixelBuffer.h"
#include "tools/demowalk/WalkExplorer.h"
#include "tools/demowalk/WalkFocusWatch.h"
#include "tools/demowalk/WalkRunFiles.h"
#include "tools/demowalk/WalkRunState.h"
#include "tools/demowalk/WalkScript.h"

class CScene;
class CSceneManager;
class CWalkBoxes;
class CWalkClock;

namespace platform {
class HeadlessWindowSystem;
}  // namespace platform

// Plays a walk on the running game, one step each pass of the main loop, for one run of the game: it goes on where
// the run state says and leaves the state for the next run. At the start of a pass the clock moves on one frame and
// the due timers run; the first pass of a run only draws the first frame. From then on the walk runs its lines in
// order as far as it can in this pass: "frames", "hold", the clicks (the mouse moves, then the button goes down,
// then up, one pass each) and "key" (down, then up; a chord's first key down before and up after) wait for later
// passes; "wheel", "close", "shot", "between", "expect-file" and "answer" act at once. Input given in one pass reaches
// the game at the next pass's window messages. A pass sees the scene and the picture as the previous pass left them: an
// "until" is done when its screen has stayed current through one more drawn frame, so that a shot after it shows that
// screen. "explore" plays the explorer's steps (WalkExplorer.h) as lines of their own, each written to the run's
// journal as it begins, until the line's frames have passed at the end of a step.
//
// Every pass checks the rules of the keyboard focus (WalkFocusWatch.h) on the screen, for the walk's own lines as for
// the explorer's steps: a rule broken fails the walk as a box would.
//
// Printed on stdout as each line is done: "frame <frames drawn> line <n>: <line>", a shot with its colour CRC; the
// explorer's steps are not printed. When the last line is done the main loop is asked to end, as the player's close
// would; "restart" asks the same. A box that fails the walk (WalkBoxes.h), a line that fails or an "until" that
// times out ends the game at once; the walk then counts as failed. A game that ends by itself while exploring, or
// when "restart" is the next line, is restarted.
class CWalkDriver {
 public:
  CWalkDriver(const WalkScript& walk, std::string walkName, std::optional<std::filesystem::path> shots,
              platform::HeadlessWindowSystem& windows, CWalkBoxes& boxes, CWalkClock& clock, const WalkRunFiles& files,
              WalkRunState& state);
  ~CWalkDriver();
  CWalkDriver(const CWalkDriver&) = delete;
  CWalkDriver& operator=(const CWalkDriver&) = delete;

  // A pass of the main loop begins.
  void OnPass(CSceneManager& scenes);

  // After the game ended: the run state with how the run ended (a failure with its reason).
  void Finish();

 private:
  // The line waits for the next pass; it is done and the next line goes on now; it is done and the next line
  // waits for the next pass (the input it gave must reach the game first).
  enum class Step { kWait, kDone, kDoneNextPass };

  Step Run(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress);
  Step Click(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress);
  Step Key(const WalkCommand& command, std::int64_t& progress);
  Step Hold(const WalkCommand& command, std::int64_t& progress);
  Step Until(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress);
  Step Shot(const WalkCommand& command);
  Step Between(const WalkCommand& command);
  // The picture on screen, opaque; false when there is none.
  bool ReadPicture(CPixelBuffer& picture);
  Step ExpectFile(const WalkCommand& command);
  Step Explore(const WalkCommand& command, CSceneManager& scenes);
  Step EscapeHome(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress);
  // The player's input, given to the window and noted for the focus watch: a key or a mouse button down or up, the
  // mouse moved, the wheel turned.
  void GiveKey(int virtualKey, bool down);
  void GiveButton(bool right, bool down, int x, int y);
  void NoteInput(bool keys);
  // The first box not yet looked at that fails the walk; true when there was one.
  bool CheckBoxes();
  void Fail(std::string reason);
  void EndGame();
  int CurrentLine() const;
  // The frame number printed for this pass.
  std::int64_t Frame() const { return state_.frames + passes_ - 1; }
  // The explorer answers the boxes the walk left unanswered but reports of errors, each answer in the journal.
  void LetExplorerAnswer();
  void Beat();
  void Journal(const std::string& text, bool answer);

  const WalkScript& walk_;
  std::string walkName_;
  std::optional<std::filesystem::path> shots_;
  platform::HeadlessWindowSystem& windows_;
  CWalkBoxes& boxes_;
  // The dialogs of controls the game opens (F10's settings dialog) play the walk's "dialog" steps.
  platform::ScopedHeadlessControlDialog dialog_;
  CWalkClock& clock_;
  const WalkRunFiles& files_;
  WalkRunState& state_;
  std::FILE* beat_ = nullptr;
  std::FILE* journal_ = nullptr;

  std::int64_t passes_ = 0;
  // The step of the line under way: frames left, the click's or key's phase, frames waited.
  std::int64_t progress_ = 0;
  // The click's place in the window's client pixels.
  int clickX_ = 0;
  int clickY_ = 0;
  // The screen an "until" waits for was current when the pass before began.
  bool untilHeld_ = false;
  std::size_t boxesSeen_ = 0;
  bool finished_ = false;
  bool restart_ = false;
  std::optional<std::string> failure_;
  // The shots of this run of the game by name, for "between".
  std::map<std::string, CPixelBuffer> shotPictures_;
  // The explorer of the "explore" line under way, its step under way and that step's progress.
  std::optional<CWalkExplorer> explorer_;
  std::optional<WalkCommand> exploreStep_;
  std::int64_t exploreProgress_ = 0;
  // The presses of an "escape-home" under way.
  std::int64_t escapes_ = 0;
  // The player's keys and buttons down, and what the watch is told of them.
  int keysDown_ = 0;
  bool buttonDown_ = false;
  WalkInputState input_;
  CWalkFocusWatch watch_;
};
