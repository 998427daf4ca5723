/*
 * Changes the face picture shown with the message text by building the node at once and queueing
 * statements on the view's work page. MakeFaceNode decides whether there is a face at all,
 * SettleFacePlacement fills in the placement words, and the page then creates, swaps or removes
 * the node at Face/Image. The text is indented by 150 while a face is shown and by 0 once it has
 * gone. Each path that fills the page closes it with AppendReturn.
 */
#include "10-action/decor/AppearanceActions.h"
#include "10-action/decor/PropertyActions.h"
#include "10-action/flow/CSystemAction.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/CAddFaceAction.h"
#include "15-game/adventure/runtime/AdvSceneStatements.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/adventure/runtime/SceneNodeMakers.h"
#include "15-game/data/CVisualClass.h"

namespace {

constexpr const char* kFacePath = "Face/Image";
constexpr const char* kTempFaceName = "___Temp_Face";
constexpr const char* kTempFacePath = "Face/___Temp_Face";
constexpr std::int32_t kFaceExecuteInstantEntrance = 1;
// The message text keeps clear of a shown face by this much.
constexpr std::int32_t kFaceIndent = 150;

void AppendResizeMessage(CCompiledBlock& page, std::int32_t indent) {
  CScriptCommand order("ResizeMessage");
  order.AddInt("indent", indent);
  page.AppendStatement(std::make_unique<CSystemAction>(std::move(order)));
}

// The shown face leaves at once; with a sibling name that face takes its name.
std::unique_ptr<CNamedEnterAction> LeaveAtOnce(const char* sibling) {
  return std::make_unique<CNamedEnterAction>(sibling, 0, easing::Linear);
}

}  // namespace

void CAddFaceAction::Execute(CAdventureView& view) {
  CNodeBase* old = view.FindByPath(kFacePath);
  const CVisualClass* visualClass = nullptr;
  std::unique_ptr<CNodeBase> node = MakeFaceNode(face_, character_, visualClass);
  // No node means that no face is wanted. With none on show nothing is queued, not even the
  // return; otherwise the shown face leaves and the indent goes back to 0.
  if (node == nullptr) {
    if (old == nullptr) {
      return;
    }
    CCompiledBlock& page = view.GetWorkPage();
    page.AppendNamedStatement(kFacePath, LeaveAtOnce(""));
    AppendResizeMessage(page, 0);
    CAdventureView::AppendReturn(page);
    return;
  }
  CScriptValue x = MakeStringValue("Intact");
  CScriptValue y = MakeStringValue("Intact");
  CScriptValue originX = MakeStringValue("Default");
  CScriptValue originY = MakeStringValue("Default");
  // Settles the words in place, so it must run before AppendPlacedCreate takes them and before the
  // node is moved away.
  SettleFacePlacement(node.get(), old != nullptr, x, y, MakeIntValue(0), originX, originY, visualClass);
  CCompiledBlock& page = view.GetWorkPage();
  if (old == nullptr) {
    AppendPlacedCreate(page, kFacePath, std::move(node), originX, originY, x, y, true);
    page.AppendNamedStatement(kFacePath,
                              std::make_unique<CEnterAction>(0, kFaceExecuteInstantEntrance, false, nullptr));
    // The order counts: opacity 0.0, then 1.0, both without time. Swapped, the face would be left
    // at 0.0.
    page.AppendNamedStatement(kFacePath, std::make_unique<COpaqueAction>(0, nullptr, 0.0, false));
    page.AppendNamedStatement(kFacePath, std::make_unique<COpaqueAction>(0, easing::Linear, 1.0, false));
  } else {
    // A face that replaces the shown one never stands beside it under the same name.
    view.DeleteByPath(kTempFacePath);
    AppendPlacedCreate(page, kTempFacePath, std::move(node), originX, originY, x, y, true);
    // Once the old face has handed over its name, the new node answers to Face/Image, where the
    // next Execute looks for the shown face.
    page.AppendNamedStatement(kFacePath, LeaveAtOnce(kTempFaceName));
  }
  AppendAnnouncement(view, page, "AddFace", kFacePath);
  AppendResizeMessage(page, kFaceIndent);
  CAdventureView::AppendReturn(page);
}
