/*
 * Leaves a screen for the game flow: a lone current screen is replaced by a new flow scene,
 * otherwise the screen is popped with "Load". Without a manager nothing happens.
 */
#include "game/screens/GoToGameFlow.h"

#include "game/screens/GameScreenMakers.h"
#include "scene/stage/CSceneManager.h"
#include "scene/stage/CStage.h"

void GoToGameFlow(CStage& screen) {
  CSceneManager* manager = screen.GetOwner();
  if (manager == nullptr) {
    return;
  }
  if (manager->GetCurrent() == &screen && manager->GetSuspendedCount() == 0) {
    if (std::unique_ptr<CScene> flow = MakeGameFlowScreen()) {
      screen.ChangeScene(std::move(flow));
    }
    return;
  }
  screen.PopScene("Load");
}
