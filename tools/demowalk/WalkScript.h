#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One line of a walk: what the player does next, or what the walk waits for or checks.
struct WalkCommand {
  enum class Kind {
    kFrames,
    kClick,
    kRightClick,
    kKey,
    kHold,
    kWheel,
    kClose,
    kAnswer,
    kUntil,
    kShot,
    kBetween,
    kExpectFile,
    kDialog,
    kRestart,
    kExplore,
    kEscapeHome
  };

  // Frames an "until" waits when the line names no limit (about 20 s of game time).
  static constexpr std::int64_t kDefaultUntilFrames = 1200;

  Kind kind = Kind::kFrames;
  int line = 0;
  // The line as written, without its line end.
  std::string text;
  // frames, hold and explore: the frames; until: the most frames waited; wheel: the notches, above 0 away from the
  // player; answer: the button (platform::IDYES or IDNO); escape-home: the most presses.
  std::int64_t count = 0;
  // click: the node path (UTF-8); key and hold: the key's name; until: the screen's name; shot: the picture's name;
  // between: the shot compared; expect-file: the file's name.
  std::string name;
  // between: the two shots it must lie between.
  std::array<std::string, 2> ends;
  // key and hold: the virtual-key code.
  int virtualKey = 0;
  // key: the key held down around it (shift in "shift+tab"); 0 for none.
  int modifierKey = 0;
  // explore: the explorer's seed.
  std::uint64_t seed = 1;
  // until: the state waited for; nothing for any state.
  std::optional<std::int32_t> state;
  // click at a position and right-click: where, in the game's 800 x 600 picture (nothing for a click on a node).
  std::optional<std::pair<int, int>> position;
  // between: the part of the picture compared, left, top, width and height (the whole picture when not given).
  std::optional<std::array<int, 4>> area;
  // dialog: the step ("open", "page", "trackbar", "check" or "press" in name), its page, control id and value.
  std::array<int, 3> dialogStep{};
};

// A walk file: UTF-8 text, one command a line; blank lines and lines starting with "#" are skipped.
//   frames N                               N frames pass (1 to 1000000)
//   click <node path>                      the mouse moves to the middle of the node and clicks there
//   click X Y                              the mouse moves to X, Y of the 800 x 600 picture and clicks there (for
//                                          what a screen's root does not hold, such as the page and its choices)
//   right-click X Y                        the same with the right button
//   key <name>                             a key is pressed and released (WalkKeys.h)
//   key <name>+<name>                      the first key goes down, the second is pressed and released, and the
//                                          first comes up (shift+tab)
//   hold <name> N                          a key goes down, N frames pass (1 to 1000000), and it comes up
//   wheel up|down                          one notch of the wheel, away from or toward the player
//   close                                  the player closes the window (the game may ask first)
//   answer yes|no                          the next box the game shows is answered so, and fails no walk
//   until <screen> [state|any] [frames]    waits until that screen is current (in that state)
//   shot <name>                            the picture on screen: its CRC, and a PNG with --shots
//   between <c> <a> <b> [X Y W H]          the shot c lies between the shots a and b, all three taken before in this
//                                          run of the game: in the area (the whole picture when not given), every
//                                          colour of every pixel of c lies between a's and b's (one step of rounding
//                                          either way), and c differs from each of them (a cross-fade caught under
//                                          way)
//   expect-file <name>                     the user-data folder holds that file
//   dialog page N                          the next dialog of controls the game opens (the settings dialog)
//   dialog trackbar PAGE ID POS            plays these steps in their order: shows page N (from 0), drags a
//   dialog check PAGE ID                   trackbar of a page to POS, clicks a check box of a page, presses a
//   dialog press ID                        button of the dialog (1 適用, 2 キャンセル); a dialog whose steps run
//                                          out is closed (キャンセル)
//   dialog open                            the player chooses "詳細設定" in the window's menu
//   restart                                the game ends as when the player ends it (at once, when it has not already)
//                                          and starts again on the same user data; the next line waits for its
//                                          first frame
//   explore N [seed]                       the explorer (WalkExplorer.h) plays N frames (1 to 100000000) with the
//                                          seed (0 to 2^64 - 1, 1 when not given)
//   escape-home N                          Escape is pressed until the game or the title shows (no sub-screen, menu
//                                          or question over it), at most N times (1 to 20), each followed by up to
//                                          120 frames; the walk fails when N presses do not get there
// Shot and file names are plain names: letters, digits, ".", "-" and "_", not starting with ".".
struct WalkScript {
  std::vector<WalkCommand> commands;
};

struct WalkParseError {
  int line = 0;
  std::string message;
};

// The walk, or the first line that is not one of the commands above.
std::optional<WalkScript> ParseWalk(std::string_view text, WalkParseError& error);

// The screens an "until" names: "title", "game", "backlog", "config", "saveload", "script", "story", "eyecatch",
// "report", "select", "flow", "movie".
bool IsWalkScreenName(std::string_view name);
