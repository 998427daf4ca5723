#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Where a walk stands between two runs of the game: demowalk plays each run of the game in a process of its own (a
// restart needs the program's start anew), and this record goes from one to the next through a file of the run's
// folder. The process that plays a run reads it, goes on from there and writes it back when the game has ended.
struct WalkRunState {
  enum class End { kNone, kDone, kFailed, kRestart };

  // The index of the walk command to go on with.
  std::size_t next = 0;
  // Frames drawn by the earlier runs: the printed frame numbers go on from there.
  std::int64_t frames = 0;
  // Runs of the game so far.
  int runs = 0;
  // The "explore" line under way: the frames it has played and the explorer's state (empty when none is under way).
  std::int64_t exploreFrames = 0;
  std::string explorer;
  // Frames played on each screen while exploring, by the screen's walk name.
  std::map<std::string, std::int64_t> screens;
  // How the last run ended, and why it failed ("<walk>:<line>: <reason>").
  End end = End::kNone;
  std::string failure;
};

// False when the file cannot be written.
bool WriteWalkRunState(const std::filesystem::path& file, const WalkRunState& state);
// Nothing when the file is missing or is no such record.
std::optional<WalkRunState> ReadWalkRunState(const std::filesystem::path& file);
