#pragma once

#include <cstdint>

class CGameDescription;
class IGameRuntime;

struct CGameProgramOptions {
  // Ends the main loop after that many passes, as a normal exit does (0: runs until the player quits).
  std::uint32_t exitAfterFrames = 0;
};

// The game program from start to end: the base folder, the current description, the single-instance lock named
// after the program's path (another holder, game or settings tool, gets the "多重起動エラー" box unless its window
// was brought forward), then the application under the last handlers. Returns the process's exit status: 1 when an
// error ended the run (a terminating box was shown, or a last handler showed its box), 0 otherwise, also when
// another instance holds the lock.
int RunGameProgram(CGameDescription& description, IGameRuntime& runtime, const CGameProgramOptions& options);
