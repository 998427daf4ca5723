#include "10-action/lifecycle/NodeSettingActions.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/BackCharActions.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/runtime/AdvSceneStatements.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/adventure/runtime/SceneNodeMakers.h"

namespace {

constexpr const char* kBackPath = "Space/Field/Back";
constexpr const char* kTempBackPath = "Space/Field/___Temp_Back";
// Source-file id of the character effect's faults.
constexpr int kAddCharFileId = 38080;

constexpr CFieldObjectKind kChar{"Space/Field/___Temp_Char_",
                                 "Space/Field/___Temp_Char",
                                 "AddChar",
                                 CDecorNameSets::kChar,
                                 kCharNodeFileId,
                                 kAddCharFileId,
                                 false,
                                 false};

}  // namespace

void CBackAction::Execute(CAdventureView& view) {
  CBackPicture back = back_;
  std::unique_ptr<CNodeBase> made = MakeBackNode(back.picture, back.originX, back.originY);
  view.DeleteByPath(kBackPath);
  CNodeBase& node = AddStarted(view, kBackPath, std::move(made));
  PlaceNow(node, back.originX, back.originY, back.x, back.y, false);
  RecordFieldName(view, CDecorNameSets::kBack, kBackPath);
}

void CAddBackAction::Execute(CAdventureView& view) {
  CBackPicture back = back_;
  std::unique_ptr<CNodeBase> node = MakeBackNode(back.picture, back.originX, back.originY);
  if (CNodeBase* old = view.FindByPath(kBackPath)) {
    DropRunningEffect(*old);
  }
  CCompiledBlock& page = view.GetWorkPage();
  // A leftover of an earlier effect that never finished.
  view.DeleteByPath(kTempBackPath);
  AppendPlacedCreate(page, kTempBackPath, std::move(node), back.originX, back.originY, back.x, back.y, false);
  page.AppendNamedStatement(kTempBackPath, std::make_unique<CNamedDecorAction>("Back"));
  AppendAnnouncement(view, page, "AddBack", kTempBackPath);
  AppendActionEffect(view, page, kBackPath, kBackPath, kTempBackPath, transition_);
  CAdventureView::AppendReturn(page);
}

void CCharAction::Execute(CAdventureView& view) {
  CAdvPlacement place = char_.place;
  CNodeBase* old = view.FindByPath(FieldObjectPath(char_.name));
  std::unique_ptr<CNodeBase> node =
      MakeCharNode(char_.picture, old, char_.id, place.x, place.y, place.z, place.originX, place.originY);
  ChangeFieldObjectNow(view, char_.name, std::move(node), old, place, kChar);
}

void CAddCharAction::Execute(CAdventureView& view) {
  CAdvPlacement place = char_.place;
  CNodeBase* old = view.FindByPath(FieldObjectPath(char_.name));
  std::unique_ptr<CNodeBase> node =
      MakeCharNode(char_.picture, old, char_.id, place.x, place.y, place.z, place.originX, place.originY);
  AppendFieldObjectEffect(view, char_.name, std::move(node), old, place, transition_, kChar);
}
