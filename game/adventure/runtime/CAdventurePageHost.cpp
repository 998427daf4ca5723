/*
 * The stage that hosts an adventure page: it runs the adventure statements itself and leaves other
 * actions to the sub-stage. It also keeps the current step and passes it on to the play data.
 */
#include "game/adventure/runtime/CAdventurePageHost.h"

#include "game/adventure/actions/AdvStatementActions.h"
#include "game/adventure/runtime/CAdventureView.h"
#include "game/adventure/runtime/StepPosition.h"

CAdventurePageHost::CAdventurePageHost(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width,
                                       std::int32_t height, CPath scriptPath, CScriptCommand startCommand,
                                       CGameScreen* screen)
    : CSubStage(x, y, depth, width, height, std::move(scriptPath), std::move(startCommand)), screen_(screen) {}

void CAdventurePageHost::ExecuteStatement(const CScriptValue& target, CAction& action) {
  // Both the category and the class must match; an action that carries the category but is of
  // another class still goes to the base stage.
  if (action.GetCategory() == kActionCategoryAdventureStatement) {
    if (auto* statement = dynamic_cast<CAdvStatementAction*>(&action)) {
      statement->Execute(*this);
      return;
    }
  }
  CSubStage::ExecuteStatement(target, action);
}

double CAdventurePageHost::GetTextSpeed() { return CAdventureView::TextSpeedFactor(screen_); }

void CAdventurePageHost::SetResumePoint(const CScriptPassPoint& point) {
  // Only a point in the host's own script moves the step, compared without regard to case. The
  // base class gets the point either way.
  if (point.sourcePath.GetLowerPath() == GetScriptPath().GetLowerPath()) {
    SetStepPosition(point.sectionIndex);
  }
  CSubStage::SetResumePoint(point);
}

void CAdventurePageHost::SetStepPosition(std::int32_t step) {
  currentStep_ = step;
  RecordStepPosition(screen_, step);
}
