#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One line of a walk: what the player does next, or what the walk waits for or checks.
struct WalkCommand {
  enum class Kind { kFrames, kClick, kKey, kUntil, kShot, kExpectFile };

  // Frames an "until" waits when the line names no limit (about 20 s of game time).
  static constexpr std::int64_t kDefaultUntilFrames = 1200;

  Kind kind = Kind::kFrames;
  int line = 0;
  // The line as written, without its line end.
  std::string text;
  // frames: the count; until: the most frames waited.
  std::int64_t count = 0;
  // click: the node path (UTF-8); key: the key's name; until: the screen's name; shot: the picture's name;
  // expect-file: the file's name.
  std::string name;
  // key: the virtual-key code.
  int virtualKey = 0;
  // until: the state waited for; nothing for any state.
  std::optional<std::int32_t> state;
  // click at a position: where, in the game's 800 x 600 picture (nothing for a click on a node).
  std::optional<std::pair<int, int>> position;
};

// A walk file: UTF-8 text, one command a line; blank lines and lines starting with "#" are skipped.
//   frames N                               N frames pass (1 to 1000000)
//   click <node path>                      the mouse moves to the middle of the node and clicks there
//   click X Y                              the mouse moves to X, Y of the 800 x 600 picture and clicks there (for
//                                          what a screen's root does not hold, such as the page and its choices)
//   key <name>                             a key is pressed and released (WalkKeys.h)
//   until <screen> [state|any] [frames]    waits until that screen is current (in that state)
//   shot <name>                            the picture on screen: its CRC, and a PNG with --shots
//   expect-file <name>                     the user-data folder holds that file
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
