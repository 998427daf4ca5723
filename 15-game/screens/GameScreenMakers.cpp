/*
 * Keeps one replaceable factory per kind of screen in a function-local static, built on first use,
 * so a setter works even during another file's static initialisation.
 */
#include "15-game/screens/GameScreenMakers.h"

#include "03-image/core/PixelBuffer.h"
#include "13-stage/CScene.h"
#include "15-game/screens/CAdventureMode.h"

namespace {

AdventureModeMaker& ModeMaker() {
  static AdventureModeMaker maker;
  return maker;
}

SubScreenMaker& SubMaker() {
  static SubScreenMaker maker;
  return maker;
}

GameFlowMaker& FlowMaker() {
  static GameFlowMaker maker;
  return maker;
}

}  // namespace

void SetAdventureModeMaker(AdventureModeMaker maker) { ModeMaker() = std::move(maker); }

std::unique_ptr<CAdventureMode> MakeAdventureMode(std::int32_t kind, CGameScreen& screen) {
  return ModeMaker() ? ModeMaker()(kind, screen) : nullptr;
}

void SetSubScreenMaker(SubScreenMaker maker) { SubMaker() = std::move(maker); }

std::unique_ptr<CScene> MakeSubScreen(GameSubScreen kind, std::unique_ptr<CPixelBuffer> snapshot) {
  // The empty check matters because calling an empty std::function throws. Without a maker the
  // snapshot, owned by this call, is freed.
  return SubMaker() ? SubMaker()(kind, std::move(snapshot)) : nullptr;
}

void SetGameFlowMaker(GameFlowMaker maker) { FlowMaker() = std::move(maker); }

std::unique_ptr<CScene> MakeGameFlowScreen() { return FlowMaker() ? FlowMaker()() : nullptr; }
