/*
 * Adds newly available favors to the progress. Names already entered are not tested again, and
 * none are removed here.
 */
#include "game/story/EnterAvailableFavors.h"

#include "game/screens/FavorQueries.h"
#include "game/story/CGameProgress.h"
#include "game/story/CGameRules.h"

void EnterAvailableFavors(const CGameRules& rules, CGameProgress& progress, CScriptContext& screen) {
  for (const auto& [name, favor] : rules.GetFavors()) {
    if (!progress.EnteredFavors().contains(name) && IsFavorAvailable(screen, name)) {
      progress.EnteredFavors().insert(name);
    }
  }
}
