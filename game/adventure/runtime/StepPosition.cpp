/*
 * Writes the step and the current back-log length into the play data, then tells the adventure
 * mode. Without a screen or a mode, only the play data changes.
 */
#include "game/adventure/runtime/StepPosition.h"

#include "game/screens/CAdventureMode.h"
#include "game/data/save/CPlayData.h"
#include "game/screens/CGameScreen.h"

void RecordStepPosition(CGameScreen* screen, std::int32_t step) {
  CPlayData& play = GetPlayData();
  play.GetPosition().messageNumber = step;
  play.GetCurrentVariables().backLogLength = play.GetBackLog().GetEntryCounter();
  if (CAdventureMode* mode = screen != nullptr ? screen->GetAdventure() : nullptr) {
    mode->OnStep(step);
  }
}
