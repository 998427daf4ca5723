/*
 * Builds and configures the screens that story steps open, and holds the switch between the
 * standard makers and an installed replacement. Steps reach it through GetStoryScreenMakers, pass
 * their settings in and push the scene they get back. Continuing an adventure is different: it
 * reconfigures an existing screen and creates nothing.
 */
#include "15-game/story/StoryScreenMakers.h"

#include "02-base/errors/ErrorReport.h"
#include "13-stage/CTimedScene.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CScriptScreen.h"
#include "15-game/story/CStoryStep.h"
#include "15-game/story/StoryErrors.h"

namespace {

// The movie scene opens its movie in mode 2, with the smooth flag set.
constexpr int kMovieOpenMode = 2;

class CStandardStoryScreens final : public IStoryScreenMakers {
 public:
  std::unique_ptr<CScene> MakeScriptScreen(const CPath& script, const CScriptCommand& command, bool skip,
                                           bool accel) override {
    auto screen = std::make_unique<CScriptScreen>(script, command);
    screen->SetFirstRunning(false);
    screen->SetSkippable(skip);
    screen->SetFastForward(accel);
    return screen;
  }

  std::unique_ptr<CScene> MakeAdventureScreen(const CStoryAdventureLaunch& launch) override {
    auto screen = std::make_unique<CGameScreen>(launch.script, launch.command, launch.mode);
    screen->IsMemory = launch.memory;
    screen->IsSaveLock = launch.saveLock;
    screen->IsLoadLock = launch.loadLock;
    screen->SetFirstRunning(launch.firstRun);
    screen->SetEntryEffects(launch.fade);
    screen->SetFastForward(launch.fastForward);
    // With no saved position the new screen keeps its own; otherwise that is cleared first, so
    // nothing of it mixes with the resumed one.
    if (launch.resume != nullptr) {
      screen->GetSavePosition().Clear();
      screen->GetSavePosition().Assign(*launch.resume);
    }
    return screen;
  }

  void ContinueAdventure(CScene& screen, const CStoryAdventureLaunch& launch) override {
    // The cast gives null for any other kind of scene, and an adventure can continue only in a
    // game screen.
    auto* game = dynamic_cast<CGameScreen*>(&screen);
    if (game == nullptr) {
      RaiseInternalError(kStoryScreenFileId, 48);
    }
    // The launch's firstRun, resume, memory and lock fields are not read here; the screen keeps
    // its present locks and position. The flags are set before StartAdventure so that they are in
    // place when it begins.
    game->SetFirstRunning(false);
    game->SetEntryEffects(launch.fade);
    game->SetFastForward(launch.fastForward);
    game->StartAdventure(launch.mode, launch.script, launch.command);
  }

  std::unique_ptr<CScene> MakeMovieScene(const CStoryMovieSettings& settings) override {
    auto scene = std::make_unique<CTimedScene>(settings.movie, kMovieOpenMode, true);
    scene->SetSkippable(settings.skip);
    scene->SetFitToScreen(settings.autoScale);
    scene->SetPlacement(settings.x, settings.y, settings.ox, settings.oy);
    scene->SetScale(settings.scaleX, settings.scaleY);
    scene->SetBackground(settings.back);
    return scene;
  }
};

CStandardStoryScreens standardMakers;
// Not owned: whoever installs makers must keep them alive until others, or null, are set.
IStoryScreenMakers* installedMakers = nullptr;

}  // namespace

void SetStoryScreenMakers(IStoryScreenMakers* makers) { installedMakers = makers; }

IStoryScreenMakers& GetStoryScreenMakers() { return installedMakers != nullptr ? *installedMakers : standardMakers; }
