#include "game/adventure/actions/ActionBracketActions.h"
#include "game/adventure/compiler/AdvStatements.h"
#include "game/adventure/runtime/AdvSkipSequence.h"
#include "game/adventure/runtime/CAdventureView.h"
#include "scene/stage/CCompiledBlock.h"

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
