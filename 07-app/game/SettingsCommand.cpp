/*
 * Runs the settings dialog and carries an accepted result into the live settings, the window and
 * three files. The game settings and key map are edited as copies inside the dialog, so leaving it
 * without OK copies nothing back and writes no file. After OK the live values change first, then
 * the window, and the files come last so that they record the size the window really took.
 */
#include "07-app/game/SettingsCommand.h"

#include <algorithm>

#include "01-platform/MessageBox.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "07-app/Application.h"
#include "07-app/ScreenPlacement.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/ScreenModes.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "07-app/userdata/UserDataFolder.h"

namespace {

// Source id of the game description in support codes.
constexpr int kSettingsCommandSourceId = 21;

void StoreIfDifferent(int& field, int value) {
  if (field != value) {
    field = value;
  }
}

void WriteReported(int result, int line, const CPath& path) {
  if (result != 0) {
    ReportSaveError(kSettingsCommandSourceId, line, static_cast<std::uint32_t>(result), path);
  }
}

}  // namespace

void StoreWindowPlacement(CSystemConfig& config) {
  CWindow* window = GetCurrentWindow();
  // Without a window the stored placement stays as it was.
  if (window == nullptr) {
    return;
  }
  const platform::ScreenPoint position = window->GetWindowPosition();
  StoreIfDifferent(config.PosX, position.x);
  StoreIfDifferent(config.PosY, position.y);
  // Sizes are kept within 1 to 65535: a client width of 0 is stored as 1, and 70000 as 65535. The
  // position is stored unclamped, as it may be negative.
  StoreIfDifferent(config.Width, std::clamp(window->GetParams().clientWidth, 1, 65535));
  StoreIfDifferent(config.Height, std::clamp(window->GetParams().clientHeight, 1, 65535));
}

void RunGameSettingsCommand(const IVoiceTable* voices) {
  CSystemConfig& config = GetSystemConfig();
  // Done before the dialog opens, so that it starts from where the window is now. This update to
  // the live settings stays even when the dialog is cancelled.
  StoreWindowPlacement(config);

  const CDisplayCapabilities& capabilities = GetDisplayCapabilities();
  SettingsDialogOptions options;
  options.fullScreen16 = capabilities.full16;
  options.fullScreen24 = capabilities.full24;
  options.fullScreen32 = capabilities.full32;
  CGameSettingsDialog dialog(voices, options);
  // The dialog gets its game settings and key map here, while the system settings are handed over
  // when it runs.
  CopyGameConfig(GetGameConfig(), dialog.EditedGameConfig());
  dialog.EditedKeyMap() = GetKeyMap();
  CWindow* window = GetCurrentWindow();
  if (dialog.Run(config, window != nullptr ? window->GetHWND() : nullptr) != platform::IDOK) {
    return;
  }

  // This has to come before the resize below, which takes the stored width and height from the
  // live settings.
  ApplySystemConfig(dialog.EditedSystemConfig());
  CopyGameConfig(dialog.EditedGameConfig(), GetGameConfig());
  // Sent after the live game settings are replaced, so that a receiver reading them finds the new
  // values.
  SendConfigChange(kChangeGameConfig, 0);
  GetKeyMap() = dialog.EditedKeyMap();
  if (window != nullptr) {
    // The stored size is not used as it is: it is first checked against the window's logical size.
    const platform::ScreenSize size = UsableStoredClientSize(
        config.Width, config.Height, window->GetParams().logicalWidth, window->GetParams().logicalHeight);
    window->SetClientSize(size.width, size.height);
    // The file keeps the size the window took, not a larger one the desktop could not give.
    StoreWindowPlacement(config);
  }
  // Written after the placement is stored again, since an earlier write would miss the size the
  // window settled on.
  const CPath systemConfig(GetSystemDataFolder() + "Config.ini");
  WriteReported(WriteSystemConfig(systemConfig), 162, systemConfig);
  const CPath gameConfig(GetGameDataFolder() + "VPConfig.ini");
  WriteReported(WriteGameConfig(gameConfig), 164, gameConfig);
  const CPath keyMap(GetGameDataFolder() + "VPKeyMap.dat");
  WriteReported(WriteKeyMap(keyMap, GetKeyMap()), 166, keyMap);
}
