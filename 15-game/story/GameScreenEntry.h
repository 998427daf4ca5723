#pragma once

#include <cstdint>

#include "05-script/CScriptCommand.h"
#include "13-stage/CStateStage.h"

// What the eye-catch, report and select screens share: activation puts them in state 100 and moves them to 101
// through their script's "Action_Enter".
inline constexpr std::int32_t kGameScreenActivated = 100;
inline constexpr std::int32_t kGameScreenEntered = 101;

inline void EnterGameScreen(CStateStage& screen) {
  screen.ForceState(kGameScreenActivated);
  screen.ChangeStateWithScript(CScriptCommand("Action_Enter"), kGameScreenEntered);
}

// A label command with the favor name as its "id".
inline CScriptCommand FavorLabel(const char* label, const std::string& id) {
  CScriptCommand command(label);
  command.AddString("id", id);
  return command;
}
