/*
 * Binds a command to the one helper script, so callers choose the label but not the file.
 */
#include "15-game/adventure/actions/CSubScriptCallAction.h"

CSubScriptCallAction::CSubScriptCallAction(CScriptCommand command)
    : script_(std::string(kAdvHelperScript)), command_(std::move(command)) {}

std::string CSubScriptCallAction::DescribeFields() const {
  return "\"" + script_.GetRelativePath() + "\" " + command_.ToSource();
}
