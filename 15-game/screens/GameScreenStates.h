#pragma once

#include <cstdint>

// The states of the in-game screen (numbers as the state stage stores them; 1 is the state stage's own state while
// a change through a label runs).
enum GameScreenState : std::int32_t {
  kGameTransition = 1,
  kGameReading = 100,
  kGameSkipping = 101,
  kGameChoosing = 102,
  kGameControlDisabled = 103,
  kGameHidden = 104,
  kGameSystemMenu = 105,
  kGameShortSkipLocked = 106,
  kGameConfirmGoTitle = 107,
  kGameConfirmEndGame = 108,
  kGameConfirmRestart = 109,
  kGameConfirmBefore = 110,
  kGameConfirmReturn = 111,
  kGameConfirmQuickLoad = 112,
  kGameGoingToTitle = 113,
  kGameEndingGame = 114,
  kGameRestarting = 115,
  kGameGoingBefore = 116,
  kGameReturning = 117,
  kGameQuickLoading = 118,
  kGameInSaveScreen = 119,
  kGameInLoadScreen = 120,
  kGameInBackLogScreen = 121,
  kGameInConfigScreen = 122,
  kGameExiting = 123,
  kGameLoadErrorShown = 124,
};
