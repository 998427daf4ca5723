/*
 * Runs a script page as a sub-stage and puts the adventure handling in front of the base class's
 * own. Adventure and screen statements are picked out by category, traced and executed here, while
 * the rest go to CSubStage. When a step of the page begins, it is traced and recorded as the play
 * position before the sub-stage takes the resume point.
 */
#include "15-game/adventure/runtime/CAdventurePageHost.h"

#include "15-game/adventure/actions/AdvStatementActions.h"
#include "15-game/adventure/runtime/AdventureTrace.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/adventure/runtime/StepPosition.h"
#include "15-game/screens/CAdvElementAction.h"
#include "15-game/screens/CGameScreen.h"

CAdventurePageHost::CAdventurePageHost(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width,
                                       std::int32_t height, CPath scriptPath, CScriptCommand startCommand,
                                       CGameScreen* screen)
    : CSubStage(x, y, depth, width, height, std::move(scriptPath), std::move(startCommand)), screen_(screen) {}

void CAdventurePageHost::ExecuteStatement(const CScriptValue& target, CAction& action) {
  // The category only narrows the choice; if the cast fails, the action falls through to the
  // sub-stage.
  if (action.GetCategory() == kActionCategoryAdventureStatement) {
    if (auto* statement = dynamic_cast<CAdvStatementAction*>(&action)) {
      AdventureTrace().OnAction(action);
      statement->Execute(*this);
      return;
    }
  }
  // These statements take the screen by reference, so without one they go on to the sub-stage.
  if (action.GetCategory() == kActionCategoryAdvElement && screen_ != nullptr) {
    if (auto* statement = dynamic_cast<CAdvElementAction*>(&action)) {
      AdventureTrace().OnAction(action);
      statement->Execute(*screen_, *this);
      return;
    }
  }
  CSubStage::ExecuteStatement(target, action);
}

void CAdventurePageHost::SystemCommand(const CScriptCommand& order) {
  AdventureTrace().OnHostCall(order);
  CSubStage::SystemCommand(order);
}

double CAdventurePageHost::GetTextSpeed() { return CAdventureView::TextSpeedFactor(screen_); }

bool CAdventurePageHost::IsOwnPage(const CScriptPassPoint& point) const {
  // Lower-case paths are compared, so letter case makes no difference. Points of other scripts
  // must not move the play position, as their section indexes count a different script's sections.
  return point.sourcePath.GetLowerPath() == GetScriptPath().GetLowerPath();
}

void CAdventurePageHost::SetResumePoint(const CScriptPassPoint& point) {
  if (IsOwnPage(point)) {
    AdventureTrace().OnStepBegin(point.sourcePath, point.sectionIndex);
    SetStepPosition(point.sectionIndex);
  }
  CSubStage::SetResumePoint(point);
}

void CAdventurePageHost::ClearResumePoint(const CScriptPassPoint& point) {
  if (IsOwnPage(point)) {
    AdventureTrace().OnStepEnd(point.sourcePath, point.sectionIndex);
  }
  CSubStage::ClearResumePoint(point);
}

void CAdventurePageHost::SetStepPosition(std::int32_t step) {
  // Set first, so that the host already reports the new step if recording it ends a replay.
  currentStep_ = step;
  RecordStepPosition(screen_, step);
}
