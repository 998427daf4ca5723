/*
 * Replaces or pops a screen according to what its scene manager holds; a screen without a manager
 * is left alone.
 */
#include "15-game/screens/GoToGameFlow.h"

#include "13-stage/CSceneManager.h"
#include "13-stage/CStage.h"
#include "15-game/screens/GameScreenMakers.h"

void GoToGameFlow(CStage& screen) {
  CSceneManager* manager = screen.GetOwner();
  if (manager == nullptr) {
    return;
  }
  if (manager->GetCurrent() == &screen && manager->GetSuspendedCount() == 0) {
    // When no flow screen is made, the current one stays.
    if (std::unique_ptr<CScene> flow = MakeGameFlowScreen()) {
      screen.ChangeScene(std::move(flow));
    }
    return;
  }
  screen.PopScene("Load");
}
