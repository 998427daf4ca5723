#include <cstdint>
#include <cstdlib>

#include "app/game/ProgramEntry.h"
#include "base/text/SjisString.h"
#include "game/data/GameDataRuntime.h"
#include "programs/moonquill/GameProgramInstall.h"
#include "programs/moonquill/MoonquillDescription.h"

namespace {

// MOONQUILL_EXIT_AFTER_FRAMES=N ends the main loop after N frames, as a normal exit would (runs without a player).
std::uint32_t ExitAfterFrames() {
  const char* value = std::getenv("MOONQUILL_EXIT_AFTER_FRAMES");
  int frames = 0;
  if (value == nullptr || !ParseUIntChecked(value, frames) || frames < 0) {
    return 0;
  }
  return static_cast<std::uint32_t>(frames);
}

}  // namespace

int main() {
  InstallGameProgram();
  static CMoonquillDescription description;
  CGameDataRuntime runtime;
  CGameProgramOptions options;
  options.exitAfterFrames = ExitAfterFrames();
  return RunGameProgram(description, runtime, options);
}
