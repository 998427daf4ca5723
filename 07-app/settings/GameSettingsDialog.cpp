/*
 * Gives the dialog its five pages and resets the game configuration and key map that those pages
 * edit, next to the system configuration of the base class.
 */
#include "07-app/settings/GameSettingsDialog.h"

#include "07-app/settings/SettingsPages.h"
#include "07-app/settings/SettingsResources.h"
#include "07-app/settings/VoiceTable.h"

CGameSettingsDialog::CGameSettingsDialog(const IVoiceTable* voices, SettingsDialogOptions options)
    : voices_(voices), options_(options) {
  SetResetKeepsScreenMode(!options.settingsTool);
  keyMap_.Reset();
}

void CGameSettingsDialog::BuildPages() {
  SetTemplateId(kSettingsDialogId);
  AddPage(MakeBasicPage(*this));
  AddPage(MakeVoicePage(*this));
  AddPage(MakeExtendedPage(*this));
  AddPage(MakeKeyAssignPage(*this));
  AddPage(MakeSystemPage(*this));
}

void CGameSettingsDialog::ResetOwnSettings() {
  game_.Reset(voices_);
  keyMap_.Reset();
}

int& CGameSettingsDialog::CurrentPageIndex() {
  // Static, so the index outlives the dialog and is shared by its later instances.
  static int index = 0;
  return index;
}
