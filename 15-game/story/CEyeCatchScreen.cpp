/*
 * Plays a short script and then pops itself with an empty argument, which the screen below takes
 * as the signal to move on. Activation goes through EnterGameScreen, and reaching
 * kGameScreenEntered triggers the return.
 */
#include "15-game/story/CEyeCatchScreen.h"

#include "15-game/screens/ScreenReturn.h"
#include "15-game/story/GameScreenEntry.h"

CEyeCatchScreen::CEyeCatchScreen() : CScreen(CPath("ZAZazadoz/Script/GameEyeCatch.txt"), CScriptCommand("Main")) {}

CEyeCatchScreen::~CEyeCatchScreen() { CScreen::End(); }

std::unique_ptr<CScene> CEyeCatchScreen::Clone() const { return std::make_unique<CEyeCatchScreen>(); }

void CEyeCatchScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  EnterGameScreen(*this);
}

// Speed-up is permitted in every state here, hence the constant true.
void CEyeCatchScreen::Update(std::uint32_t ms) { CScreen::Update(CtrlScaledTime(ms, true)); }

std::int32_t CEyeCatchScreen::OnEnterState(std::int32_t state) {
  if (state == kGameScreenEntered) {
    ReturnToPreviousScreen(*this);
  }
  return state;
}
