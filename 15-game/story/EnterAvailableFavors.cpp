/*
 * Records newly available favors in the progress, so repeated calls add only what has changed.
 */
#include "15-game/story/EnterAvailableFavors.h"

#include "15-game/screens/FavorQueries.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameRules.h"

void EnterAvailableFavors(const CGameRules& rules, CGameProgress& progress, CScriptContext& screen) {
  for (const auto& [name, favor] : rules.GetFavors()) {
    // Checking the set first avoids evaluating conditions of favors already entered.
    if (!progress.EnteredFavors().contains(name) && IsFavorAvailable(screen, name)) {
      progress.EnteredFavors().insert(name);
    }
  }
}
