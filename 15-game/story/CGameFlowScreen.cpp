/*
 * Drives a play as a state machine whose states each push one screen. Activate either sets up a
 * new play or resumes a loaded one; after that, AfterReturn reads the returning screen's argument,
 * picks the next state and runs it. An ordinary turn goes 102, 201, 103, 202, 100, then 203 or
 * 204, 101, 205 for each queued level-up, 206, and back to 102. The current state is held both in
 * state_ and in the play's progress, and RunState brings the two into line.
 */
#include "15-game/story/CGameFlowScreen.h"

#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "13-stage/CSceneManager.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CTitleScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "15-game/screens/GoToGameFlow.h"
#include "15-game/story/CEyeCatchScreen.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameReportScreen.h"
#include "15-game/story/CGameRules.h"
#include "15-game/story/CGameSelectScreen.h"
#include "15-game/story/CStoryScreen.h"
#include "15-game/story/EnterAvailableFavors.h"
#include "15-game/story/GameRuleErrors.h"
#include "15-game/story/HeroineTable.h"

namespace {

const CPath& StoryFile() { return GetGameDatabase().GetPath(CFilePathList::kGameEvent); }

// True when nothing is suspended beneath this screen, so popping it would leave no screen to
// return to. A screen without a manager counts as not alone.
bool IsOnlyScene(const CStage& screen) {
  const CSceneManager* manager = screen.GetOwner();
  return manager != nullptr && manager->GetCurrent() == &screen && manager->GetSuspendedCount() == 0;
}

}  // namespace

CGameFlowScreen::CGameFlowScreen() : CScreen(CPath(), CScriptCommand("Main")) {}

CGameFlowScreen::~CGameFlowScreen() { CScreen::End(); }

std::unique_ptr<CScene> CGameFlowScreen::Clone() const { return std::make_unique<CGameFlowScreen>(); }

void CGameFlowScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  if (GetCurrentProgress().GetFlowState() != CGameProgress::kNoFlow) {
    // Set before ResumePlay, which chooses what to push from state_.
    state_ = GetCurrentProgress().GetFlowState();
    ResumePlay();
    return;
  }
  state_ = kPrologue;
  // The reset makes the progress anew: it is fetched after it.
  GetPlayData().Reset(&GetGameDatabase(), &GetShareData());
  CGameProgress& progress = GetCurrentProgress();
  const CGameRules& rules = GetGameRules();
  for (std::int32_t index = 0; index < kRuledHeroineCount; ++index) {
    const CHeroineRule& rule = rules.GetHeroine(index);
    // The values are filled in by position as level, energy, gnosis; Serialize uses another order,
    // so neither list can be copied from the other.
    progress.Heroine(index) = {rule.initialLevel, rule.initialEnergy, rule.initialGnosis};
  }
  // Runs once the starting values are in place, because they are part of the progress it is given.
  EnterAvailableFavors(rules, progress, *this);
  RunUntilStarted();
}

// The result is true even for a null screen, so RunState can return it directly and
// RunUntilStarted takes the state as started.
bool CGameFlowScreen::Push(std::unique_ptr<CScene> screen) {
  if (screen != nullptr) {
    PushScene(std::move(screen));
  }
  return true;
}

bool CGameFlowScreen::RunState() {
  CGameProgress& progress = GetCurrentProgress();
  progress.SetFlowState(state_);
  switch (state_) {
    case kSelect:
      return Push(MakeSelectScreen(false));
    case kReport:
      return Push(MakeReportScreen());
    case kTurnEyeCatch: {
      // Clears last turn's choice and favor name together, so a save made before the next
      // selection carries neither.
      progress.SetChoice(CGameProgress::kChoiceNone, "");
      // The count comes from a save file: it stops at the largest turn rather than overflowing.
      const std::int32_t turn = progress.GetTurn();
      progress.SetTurn(turn < std::numeric_limits<std::int32_t>::max() ? turn + 1 : turn);
      return Push(MakeEyeCatchScreen());
    }
    case kEyeCatch:
      return Push(MakeEyeCatchScreen());
    case kPrologue:
      return StartEvent(CScriptCommand("Event_Prologue"));
    case kStory:
      return StartEvent(CScriptCommand("Event_Story"));
    case kPromoteBegin:
      return StartEvent(CScriptCommand("Event_PromoteBegin"));
    case kFavor: {
      CScriptCommand command("Event_Favor");
      // The name comes from the progress, not from the "FavorStart" argument, so it has to be
      // stored there before the select screen returns.
      command.AddString("favor", progress.SelectedFavor());
      return StartEvent(command);
    }
    case kRest:
      return StartEvent(CScriptCommand("Event_Rest"));
    case kLevelUp: {
      const CLevelUpEvent* event = progress.FrontEvent();
      // Only a resumed play can stand here without a queued level-up.
      if (event == nullptr) {
        RaiseInternalError(kGameFlowFileId, 118);
      }
      CScriptCommand command("Event_LevelUp");
      command.AddString("char", HeroineNameFromIndex(event->heroine));
      command.AddInt("level", event->level);
      // Popping destroys the element that event points to, so its heroine and level are copied
      // into the command first. It also happens before the push: a save made during the event no
      // longer holds this level-up, and resuming does not queue it twice.
      progress.PopEvent();
      return StartEvent(command);
    }
    case kPromoteEnd:
      return StartEvent(CScriptCommand("Event_PromoteEnd"));
    default:
      return false;
  }
}

std::int32_t CGameFlowScreen::NextState() const {
  switch (state_) {
    case kReport:
    case kLevelUp:
      // With two level-ups queued, the report leads to 205, which pops the first; on return one is
      // left, so 205 runs again; the next return finds the queue empty and goes to 206.
      return GetCurrentProgress().FrontEvent() != nullptr ? kLevelUp : kPromoteEnd;
    case kTurnEyeCatch:
      return kStory;
    case kEyeCatch:
      return kPromoteBegin;
    case kPrologue:
    case kPromoteEnd:
      return kTurnEyeCatch;
    case kStory:
      return kEyeCatch;
    case kPromoteBegin:
      return kSelect;
    case kFavor:
    case kRest:
      return kReport;
    default:
      // The select state waits for the select screen's choice; other states lead nowhere.
      return CGameProgress::kNoFlow;
  }
}

void CGameFlowScreen::RunUntilStarted() {
  // Every state that starts nothing leads to state 0, which starts nothing either: asking again would never end.
  if (!RunState()) {
    RaiseInternalError(kGameFlowFileId, 160);
  }
}

void CGameFlowScreen::ResumePlay() {
  switch (state_) {
    case kSelect:
      // The flag tells the select screen that the turn is being continued rather than newly
      // reached.
      Push(MakeSelectScreen(true));
      break;
    case kReport:
      // The report may have applied the turn already: it is not shown again, the level-ups it queued follow.
      state_ = NextState();
      RunUntilStarted();
      break;
    case kTurnEyeCatch:
    case kEyeCatch:
      // The turn was counted when the eye-catch first came up.
      Push(MakeEyeCatchScreen());
      break;
    default:
      if (state_ >= kPrologue && state_ <= kPromoteEnd) {
        // Goes past RunState on purpose: running the state again would clear the story position
        // and, for a level-up, pop another entry.
        ResumeEvent();
      }
      break;
  }
}

bool CGameFlowScreen::StartEvent(const CScriptCommand& command) {
  // A new event must not pick up where an earlier one stopped. ResumeEvent leaves the position
  // alone because that is where it continues from.
  GetPlayData().GetPosition().ClearPosition();
  return Push(MakeEventScreen(StoryFile(), command));
}

bool CGameFlowScreen::ResumeEvent() { return Push(MakeEventScreen(StoryFile(), CScriptCommand())); }

void CGameFlowScreen::AfterReturn(CScene& leaving, const std::string& argument) {
  CScreen::AfterReturn(leaving, argument);
  // The three arguments that leave the play are handled before state_ is looked at, so none of
  // them advances the cycle.
  if (argument == "Load") {
    GoToGameFlow(*this);
    return;
  }
  if (argument == "GoTitle") {
    EndPlay("GoTitle");
    return;
  }
  if (argument == "GameEnd") {
    EndPlay("");
    return;
  }
  const bool favor = argument == "FavorStart";
  const bool rest = argument == "RestStart";
  if (state_ == kSelect && !favor && !rest) {
    // The select state has no next state of its own: the player chooses again (the turn is saved already).
    Push(MakeSelectScreen(true));
    return;
  }
  // From the select state this gives 0, but the check above lets that state through only with a
  // favor or rest, and one of the branches below then replaces the 0.
  state_ = NextState();
  if (favor) {
    state_ = kFavor;
  } else if (rest) {
    state_ = kRest;
  }
  RunUntilStarted();
}

void CGameFlowScreen::EndPlay(const std::string& downwards) {
  GetPlayData().Reset(&GetGameDatabase(), &GetShareData());
  // With no screen below, the title is put in this one's place and downwards goes unused;
  // otherwise the screen below receives it as the return argument.
  if (IsOnlyScene(*this)) {
    ChangeScene(std::make_unique<CTitleScreen>(true));
  } else {
    PopScene(downwards);
  }
}

std::unique_ptr<CScene> CGameFlowScreen::MakeEventScreen(const CPath& storyFile, const CScriptCommand& command) {
  return std::make_unique<CStoryScreen>(storyFile, command);
}

std::unique_ptr<CScene> CGameFlowScreen::MakeEyeCatchScreen() { return std::make_unique<CEyeCatchScreen>(); }

std::unique_ptr<CScene> CGameFlowScreen::MakeSelectScreen(bool resumed) {
  return std::make_unique<CGameSelectScreen>(resumed);
}

std::unique_ptr<CScene> CGameFlowScreen::MakeReportScreen() { return std::make_unique<CGameReportScreen>(); }

void InstallGameFlowScreen() {
  SetGameFlowMaker([]() -> std::unique_ptr<CScene> {
    // Looked up whenever the maker is called, not at installation, so the answer follows the
    // database as it stands at that moment.
    if (StoryFile().GetText().empty()) {
      return nullptr;
    }
    return std::make_unique<CGameFlowScreen>();
  });
}
