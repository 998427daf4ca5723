#pragma once

#include "07-app/settings/SettingsDialog.h"

class CGameSettingsDialog;

// The five pages of the game's settings dialog, their handlers bound to the dialog's edited records.
CSettingsPage MakeBasicPage(CGameSettingsDialog& dialog);
CSettingsPage MakeVoicePage(CGameSettingsDialog& dialog);
CSettingsPage MakeExtendedPage(CGameSettingsDialog& dialog);
CSettingsPage MakeKeyAssignPage(CGameSettingsDialog& dialog);
CSettingsPage MakeSystemPage(CGameSettingsDialog& dialog);
