#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CScene;
class CSceneManager;
class CStage;

// What the explorer's player did up to a pass, as the driver tells the watch.
struct WalkInputState {
  // The pass (of this run of the game) being checked.
  std::int64_t pass = 0;
  // A key or a mouse button of the player is down now.
  bool held = false;
  // The last pass that gave the game input (a key or a button down or up, the wheel); it reaches the game at the
  // pass after.
  std::int64_t lastInputPass = -1;
  // The last input came from the keys (and not from the mouse).
  bool keys = false;
  // The explorer's step that gave the last input, as its walk line ("key return", "click 10 20").
  std::string lastStep;
};

// The rules of the keyboard focus, checked at every pass while the explorer plays, on the screen the game shows:
// - at most one control looks lit, and it is the focus of its stage's focus manager (a control that is no tab stop
//   may be lit by the pointer while nothing has the focus);
// - a menu, question or sub-screen that the keys close gives the screen below the focus the keys had given it before
//   it opened (once its control can take it again); when the keys had lit nothing, the keys may light only the
//   control the pointer had lit then, or nothing; the control bar's button that the opening key pressed may stay
//   unlit (its press handed the keys back to the text);
// - once every key and button of the player is up, no control holds a key the player pressed and no button of the
//   screen stays pressed: each key's release reached the control that took its press;
// - a setting (the game's and the system's configuration) changes only while the player gives input, never between
//   the explorer's inputs.
// Each check gives the reason of the first rule broken, or nothing.
class CWalkFocusWatch {
 public:
  std::optional<std::string> Check(CSceneManager& scenes, const WalkInputState& input);

  // The parts, for a stage alone.
  static std::optional<std::string> CheckLit(CStage& stage);
  static std::optional<std::string> CheckReleased(CStage& stage);

 private:
  // A level that opened over a stage: where the stage stood, and the control the keys had lit then.
  struct CLevelMark {
    CScene* stage = nullptr;
    std::size_t scenes = 0;
    std::size_t states = 0;
    std::size_t groups = 0;
    std::string lit;
    std::string pointerLit;
    std::string openingStep;
    bool pointer = false;
  };
  // What the screen below must show once the level closed.
  struct CExpectation {
    CScene* stage = nullptr;
    std::string lit;
    std::string pointerLit;
    bool barPress = false;
    std::int64_t lastInputPass = 0;
  };

  // At rest the screen is checked against what the last level's closing left it to show.
  std::optional<std::string> CheckReturn(CSceneManager& scenes, const WalkInputState& input, bool rest);
  std::optional<std::string> CheckSettings(const WalkInputState& input);

  // The previous pass: the scene stack, the current stage's levels and what the keys lit on it.
  std::vector<CScene*> stack_;
  std::size_t states_ = 0;
  std::size_t groups_ = 0;
  std::string lit_;
  std::string pointerLit_;
  std::int64_t lastInputPass_ = -1;
  std::vector<CLevelMark> marks_;
  std::optional<CExpectation> expectation_;
  std::optional<std::string> settings_;
};
