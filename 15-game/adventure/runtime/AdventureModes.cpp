#include "15-game/adventure/runtime/AdventureModes.h"

#include <memory>

#include "15-game/adventure/runtime/CAdventureMessage.h"
#include "15-game/adventure/runtime/CAdventureRunner.h"
#include "15-game/screens/GameScreenMakers.h"

void InstallAdventureModes() {
  SetAdventureModeMaker([](std::int32_t kind, CGameScreen& screen) -> std::unique_ptr<CAdventureMode> {
    switch (kind) {
      case 1:
        return std::make_unique<CAdventureRunner>(screen);
      case 2:
        return std::make_unique<CAdventureMessage>(screen);
      default:
        return nullptr;
    }
  });
}
