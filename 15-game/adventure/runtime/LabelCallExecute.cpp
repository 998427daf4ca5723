#include "15-game/adventure/actions/CSubScriptCallAction.h"
#include "15-game/adventure/actions/LabelCallActions.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/screens/InGameSaving.h"

void CSubScriptCallAction::Execute(CAdventureView& view) { view.CallLabelIn(GetScript(), GetCommand()); }

// `message_back` without an image leaves the name empty: the helper script gets an empty image (no window back)
// instead of a lookup that could only stop the program.
void CSetMessageBackAction::Execute(CAdventureView& view) {
  CScriptCommand call("SetMessageBack");
  call.AddString("image", GetName().empty()
                              ? std::string()
                              : GetGameDatabase().GetTables().FindMessageBack(GetName()).path.GetFullPath());
  call.AddBool("skip", view.IsSkipping());
  view.CallHelperNow(call);
}

// The new scene is recorded before the helper script resets the field.
void CSceneResetAction::Execute(CAdventureView& view) {
  BeginSceneRecord(GetName());
  view.CallHelperNow(CScriptCommand("SceneReset"));
}
