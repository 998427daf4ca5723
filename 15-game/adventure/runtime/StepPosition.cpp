/*
 * Writes the begun step and the back-log's entry counter into the play data first, so that the
 * adventure mode's OnStep already finds them there.
 */
#include "15-game/adventure/runtime/StepPosition.h"

#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"

void RecordStepPosition(CGameScreen* screen, std::int32_t step) {
  CPlayData& play = GetPlayData();
  play.GetPosition().messageNumber = step;
  play.GetCurrentVariables().backLogLength = play.GetBackLog().GetEntryCounter();
  if (CAdventureMode* mode = screen != nullptr ? screen->GetAdventure() : nullptr) {
    mode->OnStep(step);
  }
}
