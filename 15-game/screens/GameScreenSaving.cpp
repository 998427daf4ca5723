// The in-game screen's quick save and load, and the states that hand the play over to the game flow.
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/Folders.h"
#include "13-stage/CSubStage.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/GoToGameFlow.h"
#include "15-game/screens/InGameSaving.h"
#include "15-game/screens/Thumbnail.h"

namespace {

constexpr int kCheckNewestLine = 1399;

// After a restart or a step back the scene is shown again from its first message, and the back log as it stands
// is where the scene's lines begin.
void RestartMessages(CPlayData& play) {
  play.GetPosition().messageNumber = 0;
  play.GetCurrentVariables().backLogLength = play.GetBackLog().GetEntryCounter();
}

}  // namespace

bool CGameScreen::CanQuickSave() const { return !IsMemory && !GetPlayData().GetPosition().scriptName.empty(); }

bool CGameScreen::HasQuickSave() const { return !IsMemory && !FindNewestQuickSave().GetText().empty(); }

bool CGameScreen::CheckNewestQuickSave() const {
  if (IsMemory) {
    return false;
  }
  const CPath path = FindNewestQuickSave();
  if (path.GetText().empty()) {
    return false;
  }
  CPlayData newest(false);
  const int result = newest.Read(path);
  if (result != 0) {
    ReportDataError(kFileId, kCheckNewestLine, static_cast<std::uint32_t>(result), path);
    return false;
  }
  return true;
}

int CGameScreen::QuickSave() {
  if (!CanQuickSave()) {
    return 1;
  }
  DrawSaveThumbnail();
  if (SaveToSlot(kQuickSlotCount, kQuickSaveFormat, 1) != 0) {
    return 2;
  }
  RunStateLabel(CScriptCommand("QuickSave"));
  UpdateControlBar(true, true);
  return 0;
}

void CGameScreen::DrawSaveThumbnail() {
  if (CSubStage* game = GetGameLayer()) {
    MakeThumbnail(*game, GetPlayData().GetThumbnail(), CPlayData::kThumbnailWidth, CPlayData::kThumbnailHeight);
  }
}

void CGameScreen::LeaveForGameFlow(std::int32_t state) {
  CPlayData& play = GetPlayData();
  switch (state) {
    case kGameRestarting:
      play.RestoreSceneStart();
      RestartMessages(play);
      break;
    case kGameGoingBefore:
      play.StepBack();
      RestartMessages(play);
      break;
    case kGameReturning:
      play.BackToLastSelect();
      break;
    case kGameQuickLoading:
      if (QuickLoad(0) != 0) {
        PopState();
        return;
      }
      StopSpeed();
      break;
    default:
      return;
  }
  GoToGameFlow(*this);
}
