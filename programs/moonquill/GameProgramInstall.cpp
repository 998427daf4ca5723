#include "programs/moonquill/GameProgramInstall.h"

#include "game/adventure/CAdvScriptParser.h"
#include "game/adventure/runtime/AdventureModes.h"
#include "game/screens/SubScreens.h"
#include "game/story/CGameFlowScreen.h"
#include "game/story/CGameRuleView.h"
#include "media/device/SoundDeviceCheck.h"
#include "platform/WindowSystem.h"
#include "programs/moonquill/ProgramResources.h"
#include "script/compiler/ScriptCompilerInstall.h"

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
