/*
 * Turns a scene's runtime type into the short name that walks use, and answers two questions built
 * on it. The first matching type in the chain wins, no scene gives "none" and an unmatched one
 * "stage". The home test goes by these names, so a renamed screen must be changed there too.
 */
#include "tools/demowalk/WalkScreens.h"

#include "13-stage/CStateStage.h"
#include "13-stage/CTimedScene.h"
#include "15-game/screens/CBackLogScreen.h"
#include "15-game/screens/CConfigScreen.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CSaveLoadScreen.h"
#include "15-game/screens/CScriptScreen.h"
#include "15-game/screens/CTitleScreen.h"
#include "15-game/story/CEyeCatchScreen.h"
#include "15-game/story/CGameFlowScreen.h"
#include "15-game/story/CGameReportScreen.h"
#include "15-game/story/CGameSelectScreen.h"
#include "15-game/story/CStoryScreen.h"

namespace {

template <class Screen>
bool Is(CScene* scene) {
  // A class derived from Screen matches as well, so in the chain below a derived type must be
  // asked for before its base to get a name of its own.
  return dynamic_cast<Screen*>(scene) != nullptr;
}

}  // namespace

std::string_view WalkScreenName(CScene* scene) {
  if (scene == nullptr) {
    return "none";
  }
  if (Is<CTitleScreen>(scene)) {
    return "title";
  }
  if (Is<CGameScreen>(scene)) {
    return "game";
  }
  if (Is<CBackLogScreen>(scene)) {
    return "backlog";
  }
  if (Is<CConfigScreen>(scene)) {
    return "config";
  }
  if (Is<CSaveLoadScreen>(scene)) {
    return "saveload";
  }
  if (Is<CScriptScreen>(scene)) {
    return "script";
  }
  if (Is<CStoryScreen>(scene)) {
    return "story";
  }
  if (Is<CEyeCatchScreen>(scene)) {
    return "eyecatch";
  }
  if (Is<CGameReportScreen>(scene)) {
    return "report";
  }
  if (Is<CGameSelectScreen>(scene)) {
    return "select";
  }
  if (Is<CGameFlowScreen>(scene)) {
    return "flow";
  }
  if (Is<CTimedScene>(scene)) {
    return "movie";
  }
  return "stage";
}

bool IsWalkHomeScreen(CScene* scene) {
  const std::string_view name = WalkScreenName(scene);
  if (name == "game") {
    // The name "game" proves the scene is a CGameScreen, so this cast needs no check of its own.
    return static_cast<CStateStage*>(scene)->GetStateStack().empty();
  }
  // Home is decided by exclusion: a screen given a new name counts as home until it is listed
  // here.
  return name != "none" && name != "backlog" && name != "config" && name != "saveload";
}

std::optional<std::int32_t> WalkScreenState(CScene* scene) {
  if (const auto* stage = dynamic_cast<CStateStage*>(scene)) {
    return stage->GetState();
  }
  return std::nullopt;
}
