/*
 * Keeps the run state as lines of text, so that one process can write it and another read it back.
 * The reader takes the keys in whatever order they come, but refuses the whole file on an unknown
 * key, a malformed number or a missing "end" line, so a caller never gets a state from such a
 * file.
 */
#include "tools/demowalk/WalkRunState.h"

#include <fstream>
#include <sstream>

// One value a line, "<key> <value>"; the screens one line each, "screen <name> <frames>".
bool WriteWalkRunState(const std::filesystem::path& file, const WalkRunState& state) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "next " << state.next << "\n";
  out << "frames " << state.frames << "\n";
  out << "runs " << state.runs << "\n";
  out << "explore-frames " << state.exploreFrames << "\n";
  out << "explorer " << state.explorer << "\n";
  for (const auto& [name, frames] : state.screens) {
    out << "screen " << name << " " << frames << "\n";
  }
  out << "end " << static_cast<int>(state.end) << "\n";
  // The reader takes the rest of the line as the text, so it may hold spaces but no line break:
  // what followed one would be read as a key of its own.
  out << "failure " << state.failure << "\n";
  // Flushed first, so that a write that fails only when the buffer empties still shows in the
  // result.
  out.flush();
  return out.good();
}

std::optional<WalkRunState> ReadWalkRunState(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  WalkRunState state;
  bool ended = false;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    std::istringstream stream(value);
    if (key == "next") {
      stream >> state.next;
    } else if (key == "frames") {
      stream >> state.frames;
    } else if (key == "runs") {
      stream >> state.runs;
    } else if (key == "explore-frames") {
      stream >> state.exploreFrames;
    } else if (key == "explorer") {
      state.explorer = value;
    } else if (key == "screen") {
      // The name ends at the first blank, so a screen name with a space in it would leave no
      // number for the frames and the file would be refused.
      std::string name;
      std::int64_t frames = 0;
      stream >> name >> frames;
      state.screens[name] = frames;
    } else if (key == "end") {
      int end = 0;
      stream >> end;
      // Checked before the cast, so that no number outside the enum's range becomes an end.
      if (end < 0 || end > static_cast<int>(WalkRunState::End::kRestart)) {
        return std::nullopt;
      }
      state.end = static_cast<WalkRunState::End>(end);
      ended = true;
    } else if (key == "failure") {
      state.failure = value;
    } else {
      return std::nullopt;
    }
    if (stream.fail() && key != "explorer" && key != "failure") {
      return std::nullopt;
    }
  }
  if (!ended) {
    return std::nullopt;
  }
  return state;
}
