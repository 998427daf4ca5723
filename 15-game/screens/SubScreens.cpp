/*
 * Connects the in-game screen's requests for a sub-screen to the concrete screen classes through
 * an installed factory. The back log's measuring is installed in the same call. Each request
 * builds a new screen, which takes over the snapshot of the picture below.
 */
#include "15-game/screens/SubScreens.h"

#include <memory>
#include <utility>

#include "03-image/core/PixelBuffer.h"
#include "15-game/data/save/BackLogLayout.h"
#include "15-game/screens/BackLogText.h"
#include "15-game/screens/CBackLogScreen.h"
#include "15-game/screens/CConfigScreen.h"
#include "15-game/screens/CSaveLoadScreen.h"
#include "15-game/screens/GameScreenMakers.h"

void InstallSubScreens() {
  SetBackLogLayout(&backlog::GetMeasure());
  SetSubScreenMaker([](GameSubScreen kind, std::unique_ptr<CPixelBuffer> snapshot) -> std::unique_ptr<CScene> {
    switch (kind) {
      case GameSubScreen::kSave:
        // Save and load share one class; the flag alone tells them apart.
        return std::make_unique<CSaveLoadScreen>(std::move(snapshot), true);
      case GameSubScreen::kLoad:
        return std::make_unique<CSaveLoadScreen>(std::move(snapshot), false);
      case GameSubScreen::kBackLog:
        return std::make_unique<CBackLogScreen>(std::move(snapshot));
      case GameSubScreen::kConfig:
        return std::make_unique<CConfigScreen>(std::move(snapshot));
      // An unknown kind yields null, and the snapshot is freed with the parameter.
      default:
        return nullptr;
    }
  });
}
