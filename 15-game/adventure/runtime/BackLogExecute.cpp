/*
 * Runs the script statements that write to or clear the play data's back log, plus the label
 * marker, which hands its label to the view's mode as a choice index.
 */
#include "15-game/adventure/actions/BackLogActions.h"
#include "15-game/adventure/actions/CLabelMarkerAction.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"

namespace {
CBackLog& BackLog() { return GetPlayData().GetBackLog(); }
}  // namespace

// Titles, borders and clearing act during a replay too; only text lines are left out then.
void CAddLogTitleAction::Execute(CAdventureView&) { BackLog().AddEpisodeTitle(GetId()); }

void CAddLogBorderAction::Execute(CAdventureView&) { BackLog().AddSceneBorder(); }

void CAddLogTextAction::Execute(CAdventureView& view) {
  if (view.IsLoadSkip()) {
    return;
  }
  // An empty id means no speaker, so the text is logged without one.
  if (GetId().empty()) {
    BackLog().AddText(GetText());
    return;
  }
  BackLog().AddSpokenText(GetId(), "Default", GetText(), std::string());
}

void CClearLogAction::Execute(CAdventureView&) { BackLog().Clear(); }

void CLabelMarkerAction::Execute(CAdventureView& view) {
  // A view without a mode records nothing.
  if (CAdventureMode* mode = view.GetMode()) {
    mode->RecordChoiceIndex(GetLabel());
  }
}
