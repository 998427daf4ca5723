#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CAdventureMode;
class CGameScreen;
class CPixelBuffer;
class CScene;

// What the in-game screen builds but does not know: its adventure mode object (the adventure layer installs the
// maker), the sub-screens it pushes over itself (save/load, back log, configuration) and the game-flow screen it
// hands over to. Each maker may be missing; then nothing is made.

// Makes the mode object of kind 1 or 2 for the screen; null when it makes none.
using AdventureModeMaker = std::function<std::unique_ptr<CAdventureMode>(std::int32_t kind, CGameScreen& screen)>;
void SetAdventureModeMaker(AdventureModeMaker maker);
std::unique_ptr<CAdventureMode> MakeAdventureMode(std::int32_t kind, CGameScreen& screen);

enum class GameSubScreen { kSave, kLoad, kBackLog, kConfig };
// Makes the sub-screen with the snapshot of the screen below as its backdrop.
using SubScreenMaker =
    std::function<std::unique_ptr<CScene>(GameSubScreen kind, std::unique_ptr<CPixelBuffer> snapshot)>;
void SetSubScreenMaker(SubScreenMaker maker);
std::unique_ptr<CScene> MakeSubScreen(GameSubScreen kind, std::unique_ptr<CPixelBuffer> snapshot);

// Makes a new game-flow screen.
using GameFlowMaker = std::function<std::unique_ptr<CScene>()>;
void SetGameFlowMaker(GameFlowMaker maker);
std::unique_ptr<CScene> MakeGameFlowScreen();
