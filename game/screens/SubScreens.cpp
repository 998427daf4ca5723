#include "game/screens/SubScreens.h"

#include <memory>
#include <utility>

#include "game/screens/CConfigScreen.h"
#include "game/screens/CSaveLoadScreen.h"
#include "game/screens/GameScreenMakers.h"
#include "image/core/PixelBuffer.h"

void InstallSubScreens() {
  SetSubScreenMaker([](GameSubScreen kind, std::unique_ptr<CPixelBuffer> snapshot) -> std::unique_ptr<CScene> {
    switch (kind) {
      case GameSubScreen::kSave:
        return std::make_unique<CSaveLoadScreen>(std::move(snapshot), true);
      case GameSubScreen::kLoad:
        return std::make_unique<CSaveLoadScreen>(std::move(snapshot), false);
      case GameSubScreen::kConfig:
        return std::make_unique<CConfigScreen>(std::move(snapshot));
      default:
        return nullptr;
    }
  });
}
