#pragma once

#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "07-app/settings/SettingsDialog.h"

class IVoiceTable;

// Who shows the dialog: the game offers the full-screen modes its display found at 800x600 and keeps the screen
// mode on a reset; the settings tool offers every mode and resets it too.
struct SettingsDialogOptions {
  bool settingsTool = false;
  bool fullScreen16 = true;
  bool fullScreen24 = true;
  bool fullScreen32 = true;
};

// The game's settings dialog (2020) with its five pages: "基本設定", "ボイス詳細設定", "拡張設定", "操作設定"
// and "システム設定". Besides the system configuration it edits a copy of the game configuration and of the key
// map; the voice page names the units of the game database's voice table.
class CGameSettingsDialog : public CSettingsDialog {
 public:
  // The voice table is not owned and may be null (no voice rows).
  explicit CGameSettingsDialog(const IVoiceTable* voices, SettingsDialogOptions options = {});

  CGameConfig& EditedGameConfig() { return game_; }
  CKeyMap& EditedKeyMap() { return keyMap_; }
  const IVoiceTable* VoiceTable() const { return voices_; }
  const SettingsDialogOptions& Options() const { return options_; }

 protected:
  void BuildPages() override;
  void ResetOwnSettings() override;
  int& CurrentPageIndex() override;

 private:
  const IVoiceTable* voices_;
  SettingsDialogOptions options_;
  CGameConfig game_;
  CKeyMap keyMap_;
};
