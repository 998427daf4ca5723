/*
 * Sets up what the in-game screen needs to open its sub-screens: the back-log measure and a maker
 * that turns a kind into a scene. The maker passes ownership of the snapshot to the new screen.
 */
#include "game/screens/SubScreens.h"

#include <memory>
#include <utility>

#include "game/data/save/BackLogLayout.h"
#include "game/screens/BackLogText.h"
#include "game/screens/CBackLogScreen.h"
#include "game/screens/CConfigScreen.h"
#include "game/screens/CSaveLoadScreen.h"
#include "game/screens/GameScreenMakers.h"
#include "image/core/PixelBuffer.h"

void InstallSubScreens() {
  SetBackLogLayout(&backlog::GetMeasure());
  SetSubScreenMaker([](GameSubScreen kind, std::unique_ptr<CPixelBuffer> snapshot) -> std::unique_ptr<CScene> {
    switch (kind) {
      case GameSubScreen::kSave:
        // Saving and loading share one class; the flag is true for saving.
        return std::make_unique<CSaveLoadScreen>(std::move(snapshot), true);
      case GameSubScreen::kLoad:
        return std::make_unique<CSaveLoadScreen>(std::move(snapshot), false);
      case GameSubScreen::kBackLog:
        return std::make_unique<CBackLogScreen>(std::move(snapshot));
      case GameSubScreen::kConfig:
        return std::make_unique<CConfigScreen>(std::move(snapshot));
      default:
        // For an unlisted kind the caller gets no scene, and the snapshot is freed with the
        // parameter.
        return nullptr;
    }
  });
}
