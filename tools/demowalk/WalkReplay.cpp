#include "tools/demowalk/WalkReplay.h"

#include <cinttypes>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct JournalStep {
  std::int64_t exploreFrames = 0;
  std::string text;
};

// The journal's steps in the order a walk plays them: each answer moved before the step it came during.
std::vector<JournalStep> ReadJournal(const std::filesystem::path& file) {
  std::vector<JournalStep> steps;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) {
      continue;
    }
    JournalStep step;
    try {
      step.exploreFrames = std::stoll(line.substr(0, space));
    } catch (const std::exception&) {
      continue;
    }
    step.text = line.substr(space + 1);
    if (step.text.starts_with("! ")) {
      step.text.erase(0, 2);
      steps.insert(steps.empty() ? steps.end() : steps.end() - 1, step);
      if (steps.size() >= 2) {
        // It plays where the step it now stands before began.
        steps[steps.size() - 2].exploreFrames = steps.back().exploreFrames;
      }
    } else {
      steps.push_back(std::move(step));
    }
  }
  return steps;
}

bool IsWait(const JournalStep& step) { return step.text.starts_with("frames "); }

}  // namespace

void PrintWalkReplay(const WalkScript& walk, std::size_t index, std::int64_t frame, std::int64_t exploreFrames,
                     const std::filesystem::path& journal, std::FILE* out) {
  if (index >= walk.commands.size() || walk.commands[index].kind != WalkCommand::Kind::kExplore) {
    return;
  }
  const WalkCommand& explore = walk.commands[index];
  const std::vector<JournalStep> steps = ReadJournal(journal);
  // From the first of the last inputs on; the waits before it are part of the explore line.
  std::size_t first = steps.size();
  std::size_t inputs = 0;
  while (first > 0 && inputs < kWalkReplayInputs) {
    --first;
    if (!IsWait(steps[first])) {
      ++inputs;
    }
  }
  while (first < steps.size() && IsWait(steps[first])) {
    ++first;
  }
  std::fprintf(out,
               "demowalk: the explorer (seed %" PRIu64 ") stopped at frame %" PRId64
               "; a walk that plays it again up to there:\n",
               explore.seed, frame);
  std::fprintf(out, "# The explorer of seed %" PRIu64 " up to frame %" PRId64 ", its last %zu inputs as lines.\n",
               explore.seed, frame, inputs);
  for (std::size_t line = 0; line < index; ++line) {
    std::fprintf(out, "%s\n", walk.commands[line].text.c_str());
  }
  // Without steps in this run of the game, the explorer's frames up to the stop.
  const std::int64_t before = first < steps.size() ? steps[first].exploreFrames : exploreFrames;
  if (before > 0) {
    std::fprintf(out, "explore %" PRId64 " %" PRIu64 "\n", before, explore.seed);
  }
  for (std::size_t step = first; step < steps.size(); ++step) {
    std::fprintf(out, "%s\n", steps[step].text.c_str());
  }
}

void PrintExploredScreens(const WalkRunState& state, std::FILE* out) {
  if (state.screens.empty()) {
    return;
  }
  std::int64_t total = 0;
  std::string list;
  for (const auto& [name, frames] : state.screens) {
    total += frames;
    list += (list.empty() ? "" : ", ") + name + " " + std::to_string(frames);
  }
  std::fprintf(out, "explored %" PRId64 " frames in %d runs of the game: %s\n", total, state.runs, list.c_str());
}
