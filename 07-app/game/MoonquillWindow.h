#pragma once

#include <optional>

#include "07-app/DisplayLossSaver.h"
#include "07-app/game/GameWindow.h"

class CGameDescription;

// The game's window: the base definitions plus the share declarations of "System/Data.def" and the share values
// of "Share.dat", the first screen the description makes, and the settings command of the menu.
class CMoonquillWindow : public CGameWindow {
 public:
  CMoonquillWindow(IGameRuntime& runtime, CGameDescription& description);

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

 protected:
  void LoadDefinitions() override;
  void CreateFirstScreen() override;
  void SaveShareData() override;

 private:
  CGameDescription& description_;
  std::optional<CDisplayLossSaver> shareSaver_;
};
