/*
 * Renders a step's identity as text, alike for both its markers.
 */
#include "15-game/adventure/actions/StepMarkerActions.h"

std::string CStepMarkerAction::DescribeFields() const {
  return "\"" + scriptPath_.GetRelativePath() + "\" " + std::to_string(version_) + " " + std::to_string(stepIndex_);
}
