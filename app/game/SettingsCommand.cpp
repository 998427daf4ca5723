#include "app/game/SettingsCommand.h"

#include <algorithm>

#include "app/Application.h"
#include "app/config/SystemConfig.h"

namespace {

void StoreIfDifferent(int& field, int value) {
  if (field != value) {
    field = value;
  }
}

}  // namespace

void StoreWindowPlacement(CSystemConfig& config) {
  CWindow* window = GetCurrentWindow();
  if (window == nullptr) {
    return;
  }
  const platform::ScreenPoint position = window->GetWindowPosition();
  StoreIfDifferent(config.PosX, position.x);
  StoreIfDifferent(config.PosY, position.y);
  StoreIfDifferent(config.Width, std::clamp(window->GetParams().clientWidth, 1, 65535));
  StoreIfDifferent(config.Height, std::clamp(window->GetParams().clientHeight, 1, 65535));
}

void RunGameSettingsCommand() {
  StoreWindowPlacement(GetSystemConfig());
  // The settings dialog joins here once it exists; until then the command ends as a cancelled dialog would.
}
