#include <cstdint>
#include <cstdlib>

#include "app/game/ProgramEntry.h"
#include "base/text/SjisString.h"
#include "game/adventure/CAdvScriptParser.h"
#include "game/adventure/runtime/AdventureModes.h"
#include "game/data/GameDataRuntime.h"
#include "game/screens/SubScreens.h"
#include "game/story/CGameFlowScreen.h"
#include "game/story/CGameRuleView.h"
#include "media/device/SoundDeviceCheck.h"
#include "programs/moonquill/MoonquillDescription.h"
#include "programs/moonquill/ProgramResources.h"
#include "platform/WindowSystem.h"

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
  RegisterProgramResources(platform::GetWindowSystem());
  InstallSoundDeviceCheck();
  // The screens compile their scripts in the adventure dialect; the in-game screens' adventure modes; the pushed
  // screens and the back log's measuring.
  InstallAdvScriptParser();
  InstallAdventureModes();
  InstallSubScreens();
  // The game database reads the rules with its tables; a new game and a load hand over to the game-flow screen.
  InstallGameRules();
  InstallGameFlowScreen();
  static CMoonquillDescription description;
  CGameDataRuntime runtime;
  CGameProgramOptions options;
  options.exitAfterFrames = ExitAfterFrames();
  return RunGameProgram(description, runtime, options);
}
