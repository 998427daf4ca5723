#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "tools/demowalk/WalkRunState.h"
#include "tools/demowalk/WalkScript.h"

// How many of the explorer's last inputs a replay plays as lines of their own.
constexpr std::size_t kWalkReplayInputs = 50;

// When the walk's command at that index is an "explore" line that stopped at that frame with that many frames of
// its own: a heading, then a walk that plays the run again up to the explorer's last step in the journal
// (WalkRunFiles.h): the walk's lines before the explore line, "explore <frames> <seed>" up to the first of the
// last inputs, and the steps from there on; an answer to a box stands before the step during which the box came.
// Nothing for any other line.
void PrintWalkReplay(const WalkScript& walk, std::size_t index, std::int64_t frame, std::int64_t exploreFrames,
                     const std::filesystem::path& journal, std::FILE* out);

// "explored <frames> frames in <runs> runs of the game: <screen> <frames>, ..." when the walk explored.
void PrintExploredScreens(const WalkRunState& state, std::FILE* out);
