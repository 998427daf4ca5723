/*
 * Holds a borrowed pointer to the current game description and keeps the shell services' build-tag
 * callback in step with it.
 */
#include "07-app/game/GameDescription.h"

#include "02-base/system/ShellServices.h"
#include "07-app/game/SettingsCommand.h"
#include "07-app/userdata/UserDataFolder.h"

namespace {

CGameDescription* gCurrent = nullptr;

// The text belongs to the current description, so it stays valid only while that object and its
// tag live unchanged.
const char* CurrentBuildTag() { return gCurrent != nullptr ? gCurrent->buildTag.c_str() : nullptr; }

}  // namespace

void CGameDescription::RegisterDataFolders(int table) { RegisterUserDataFolders(table); }

void CGameDescription::RunSettingsDialog(const IVoiceTable* voices) { RunGameSettingsCommand(voices); }

CGameDescription* GetCurrentGameDescription() { return gCurrent; }

void SetCurrentGameDescription(CGameDescription* description) {
  gCurrent = description;
  ShellServices services = GetShellServices();
  services.getBuildTag = description != nullptr ? &CurrentBuildTag : nullptr;
  InstallShellServices(services);
}
