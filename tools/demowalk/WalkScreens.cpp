#include "tools/demowalk/WalkScreens.h"

#include "game/screens/CBackLogScreen.h"
#include "game/screens/CConfigScreen.h"
#include "game/screens/CGameScreen.h"
#include "game/screens/CSaveLoadScreen.h"
#include "game/screens/CScriptScreen.h"
#include "game/screens/CTitleScreen.h"
#include "game/story/CEyeCatchScreen.h"
#include "game/story/CGameFlowScreen.h"
#include "game/story/CGameReportScreen.h"
#include "game/story/CGameSelectScreen.h"
#include "game/story/CStoryScreen.h"
#include "scene/stage/CStateStage.h"
#include "scene/stage/CTimedScene.h"

namespace {

template <class Screen>
bool Is(CScene* scene) {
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

std::optional<std::int32_t> WalkScreenState(CScene* scene) {
  if (const auto* stage = dynamic_cast<CStateStage*>(scene)) {
    return stage->GetState();
  }
  return std::nullopt;
}
