#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/ActionBracketActions.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "15-game/adventure/runtime/AdvSkipSequence.h"
#include "15-game/adventure/runtime/CAdventureView.h"

void CActionBeginAction::Execute(CAdventureView& view) { view.CallHelperNow(CScriptCommand("ActionBegin")); }

// The skip sequence runs only while an effect of the block still plays, and never while the screen replays.
void CActionEndAction::Execute(CAdventureView& view) {
  CCompiledBlock& page = view.GetWorkPage();
  if (IsSkippable() && !view.IsLoadSkip() && view.GetRunningThreadCount() > 0) {
    AppendSkipSequence(view, page, GetSkipEffect(), kAdvActionBracketFileId);
  }
  AppendFarCall(page, std::string(kAdvHelperScript), CScriptCommand("ActionEnd"));
  CAdventureView::AppendReturn(page);
}
