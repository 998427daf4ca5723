#pragma once

#include <filesystem>

// The files through which a process that plays a run of the game and the demowalk process that watches it meet,
// all in the run's folder besides the program folder "game":
//   state    the run state (WalkRunState.h), written by the watcher before the run and by the run at its end
//   beat     "<frame> <explore frames> <command index>", rewritten at every frame of the run
//   journal  the explorer's steps in this run of the game, one a line as each begins: "<explore frames> <line>",
//            or "<explore frames> ! answer yes|no" for a box answered during the step before
//   data     the host path of the game's user-data folder, once the game runs
struct WalkRunFiles {
  explicit WalkRunFiles(const std::filesystem::path& run)
      : folder(run),
        program(run / "game"),
        state(run / "state"),
        beat(run / "beat"),
        journal(run / "journal"),
        data(run / "data") {}

  std::filesystem::path folder;
  std::filesystem::path program;
  std::filesystem::path state;
  std::filesystem::path beat;
  std::filesystem::path journal;
  std::filesystem::path data;
};
