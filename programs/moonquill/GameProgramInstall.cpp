#include "programs/moonquill/GameProgramInstall.h"

#include "01-platform/WindowSystem.h"
#include "08-media/device/SoundDeviceCheck.h"
#include "14-compiler/ScriptCompilerInstall.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/adventure/runtime/AdventureModes.h"
#include "15-game/screens/SubScreens.h"
#include "15-game/story/CGameFlowScreen.h"
#include "15-game/story/CGameRuleView.h"
#include "programs/moonquill/ProgramResources.h"

void InstallGameProgram() {
  RegisterProgramResources(platform::GetWindowSystem());
  InstallSoundDeviceCheck();
  // The stages compile their scripts with the engine's compiler, the screens with the adventure dialect below.
  InstallScriptCompiler();
  // The screens compile their scripts in the adventure dialect; the in-game screens' adventure modes; the pushed
  // screens and the back log's measuring.
  InstallAdvScriptParser();
  InstallAdventureModes();
  InstallSubScreens();
  // The game database reads the rules with its tables; a new game and a load hand over to the game-flow screen.
  InstallGameRules();
  InstallGameFlowScreen();
}
